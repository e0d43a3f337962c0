/*
 * Forwards the handle's setters and queries to the TweenCore it shares with its copies and the
 * manager. Without a core, setters change nothing and queries give false or zero.
 */
#include "platform/tween/Tween.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/tween/TweenCore.h"

namespace platform {

Tween& Tween::SetEase(Ease ease, float overshoot) {
    if (core_) {
        core_->ease = ease;
        core_->overshoot = overshoot;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // The wait is counted from the tween's first update, not from this call: with 1 second already
    // waited, a delay of 3 leaves 2.
    if (core_ && !core_->started()) core_->delay = std::max(seconds, 0.0f);
    return *this;
}

Tween& Tween::SetLoops(int count) {
    if (!core_) return *this;
    if (core_->IsSequence()) {
        Log::Warning("Tween: a sequence plays once; its loop count stays 1");
        return *this;
    }
    if (core_->nested() && count < 0) {
        Log::Warning("Tween: a tween inside a sequence cannot loop for ever; its loop count stays as it was");
        return *this;
    }
    // Any negative count becomes -1 (for ever), and 0 becomes 1.
    core_->loops = count < 0 ? -1 : std::max(count, 1);
    return *this;
}

Tween& Tween::SetUpdate(bool unscaled) {
    if (core_) core_->unscaled = unscaled;
    return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
    if (core_ && !core_->finished()) core_->onStart = std::move(fn);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (core_ && !core_->finished()) core_->onUpdate = std::move(fn);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (core_ && !core_->finished()) core_->onComplete = std::move(fn);
    return *this;
}

void Tween::Kill(bool complete) {
    if (core_) core_->Kill(complete);
}

// The target is asked as well, because a destroyed target changes the phase only when the core is
// next advanced.
bool Tween::IsActive() const { return core_ && !core_->finished() && core_->targetAlive(); }

bool Tween::IsComplete() const { return core_ && core_->phase() == detail::TweenCore::Phase::Complete; }

float Tween::Duration() const { return core_ ? static_cast<float>(core_->Duration()) : 0.0f; }

}  // namespace platform
