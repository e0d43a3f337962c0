/*
 * Starts the effects of a list in order, either directly inside Play or through a timer kept in
 * waiting_. Reset works on both halves: pending starts are cancelled first, then the effects
 * themselves are reset.
 */
#include "platform/effects/FeedbackPlayer.h"

#include <algorithm>

#include "platform/tween/Timers.h"

namespace platform {

void FeedbackPlayer::Reflect(TypeBuilder<FeedbackPlayer>& t) {
    t.Field("effects", &FeedbackPlayer::effects).Method("Play", &FeedbackPlayer::Play).Method("Reset", &FeedbackPlayer::Reset);
}

void FeedbackPlayer::WarmPools(Scene& scene) {
    for (const auto& effect : effects)
        if (effect) effect->WarmPools(scene);
}

// The effects' fields came back with the player's own.
void FeedbackPlayer::ResetForReuse() {
    waiting_.clear();  // keeps its room
    for (const auto& effect : effects)
        if (effect) effect->ResetForReuse();
}

void FeedbackPlayer::Play() {
    // Drops finished timers, so the list does not grow with each Play.
    std::erase_if(waiting_, [](const Tween& w) { return !w.IsActive(); });
    for (const auto& effect : effects) {
        if (!effect) continue;
        Feedback* e = effect.get();
        // The timer's callback holds a raw pointer to the effect, so the effect must stay in the
        // list until the timer has fired or been killed.
        if (e->delay > 0)
            waiting_.push_back(After(this, e->delay, [this, e] { e->Play(*this); }));
        else
            e->Play(*this);
    }
}

void FeedbackPlayer::Reset() {
    for (Tween& w : waiting_) w.Kill();
    waiting_.clear();
    for (const auto& effect : effects)
        if (effect) effect->Reset();
}

bool FeedbackPlayer::IsPlaying() const {
    return std::any_of(waiting_.begin(), waiting_.end(), [](const Tween& w) { return w.IsActive(); }) ||
           std::any_of(effects.begin(), effects.end(), [](const auto& e) { return e && e->IsPlaying(); });
}

}  // namespace platform
