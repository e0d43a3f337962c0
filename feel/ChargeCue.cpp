/*
 * Polls the player each frame and compares the fully charged ball with the last one cued, so
 * holding it at full size doesn't replay the feedback.
 */
#include "feel/ChargeCue.h"

#include "feel/GameSounds.h"
#include "platform/core/Log.h"
#include "platform/effects/FeedbackPlayer.h"
#include "platform/scene/SceneObject.h"
#include "player/Ball.h"
#include "player/PlayerController.h"

namespace Code {

void ChargeCue::Update() {
    PlayerController* player = PlayerController::Instance();
    // A true FullyCharged implies a current ball, so the pointer fetched next needs no null test.
    if (!player || !GameSounds::FullyCharged(*player, Data()->config.ballScaleRange)) return;
    Ball* ball = player->CurrentBall();
    if (cued_.get() == ball) return;
    // Recorded before the lookup, so a balloon without the child warns once, not every frame.
    cued_ = ball;
    platform::Transform* holder = ball->transform().Find(feedbackName);
    auto* feedback = holder ? holder->gameObject().GetComponent<platform::FeedbackPlayer>() : nullptr;
    if (!feedback) {
        platform::Log::Warning("ChargeCue: the balloon has no \"" + feedbackName + "\" child with a FeedbackPlayer", this);
        return;
    }
    feedback->Play();
}

void ChargeCue::Reflect(platform::TypeBuilder<ChargeCue>& t) {
    t.Base<Mirel::DataBehaviour<>>().Field("feedbackName", &ChargeCue::feedbackName);
}

}  // namespace Code
