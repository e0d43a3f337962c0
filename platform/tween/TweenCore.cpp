/*
 * Runs one tween's clock and life cycle. Advance adds time, starts the tween once its delay is
 * over and gives the time beyond it to PlayTo, which turns it into loops and eased progress.
 * Callbacks may kill the tween, so finished() is asked again before it goes on.
 */
#include "platform/tween/TweenCore.h"

#include <algorithm>
#include <utility>

namespace platform::detail {

bool TweenCore::Advance(double dt) {
    if (finished()) return false;
    if (!targetAlive()) {
        phase_ = Phase::Killed;
        Stopped();
        return false;
    }
    advanced_ = true;
    elapsed_ += std::max(dt, 0.0);
    if (!started_) {
        if (elapsed_ + kTimeEpsilon < delay) return true;
        StartPlaying();
        if (finished()) return false;
    }
    PlayTo(std::max(0.0, elapsed_ - delay));
    return !finished();
}

void TweenCore::StartPlaying() {
    started_ = true;
    phase_ = Phase::Playing;
    Begin();
    Fire(onStart, true);
}

void TweenCore::PlayTo(double local) {
    const double d = Duration();
    if (d <= kTimeEpsilon) {
        Apply(1.0f);
        Fire(onUpdate, false);
        if (!finished()) Finish();
        return;
    }
    for (;;) {
        // A long step plays each loop it passes to its end, so additive tweens lose nothing. With
        // d = 1, three loops and local = 2.3, two loops get Apply(1) and Restart, then the third
        // is written at progress 0.3.
        double inLoop = local - loopsDone_ * d;
        bool lastLoop = loops >= 0 && loopsDone_ + 1 >= std::max(loops, 1);
        if (inLoop + kTimeEpsilon < d) {
            Apply(Evaluate(ease, static_cast<float>(inLoop / d), overshoot));
            Fire(onUpdate, false);
            return;
        }
        Apply(1.0f);
        if (lastLoop) {
            Fire(onUpdate, false);
            if (!finished()) Finish();
            return;
        }
        ++loopsDone_;
        Restart();
    }
}

void TweenCore::JumpToEnd() { Apply(1.0f); }

void TweenCore::Kill(bool complete) {
    if (finished()) return;
    if (!complete || !targetAlive()) {
        phase_ = Phase::Killed;
        Stopped();
        return;
    }
    if (!started_) {
        StartPlaying();
        if (finished()) return;
    }
    JumpToEnd();
    if (!finished()) Finish();
}

void TweenCore::Finish() {
    // Set before the callback runs, so onComplete sees a finished tween and a Kill from inside it
    // does nothing.
    phase_ = Phase::Complete;
    Fire(onComplete, true);
}

void TweenCore::Fire(std::function<void()>& fn, bool once) {
    if (!fn) return;
    // The callback may replace its own slot (or drop the last handle), so call a copy.
    std::function<void()> call = once ? std::exchange(fn, nullptr) : fn;
    call();
}

}  // namespace platform::detail
