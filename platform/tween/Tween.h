#pragma once
// A handle to one tween (or sequence) that the manager plays. Setters chain like a builder;
// on an empty, finished or killed tween they do nothing, so a handle can be kept safely.
#include <functional>
#include <memory>

#include "platform/tween/Ease.h"

namespace platform {

namespace detail {
class TweenCore;
}

class Tween {
public:
    // An empty handle: never active.
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

    // The curve from the start value to the end value (default: out-quad).
    Tween& SetEase(Ease ease, float overshoot = kDefaultOvershoot);
    // Seconds to wait before starting; the start value is read when the wait is over.
    Tween& SetDelay(float seconds);
    // Plays `count` times (-1: until killed), each time from the start value again;
    // additive tweens add once more per loop. Sequences play once.
    Tween& SetLoops(int count);
    // True: runs on real time and goes on while the game is paused. Default: game time.
    Tween& SetUpdate(bool unscaled);
    // Called once, when the delay is over and before the first value is written.
    Tween& OnStart(std::function<void()> fn);
    // Called after every update that wrote a value.
    Tween& OnUpdate(std::function<void()> fn);
    // Called once, after the end value is written. Never called for a tween that is killed
    // or whose target is destroyed.
    Tween& OnComplete(std::function<void()> fn);

    // Stops now; with `complete` it first writes the end value and calls OnStart/OnComplete.
    void Kill(bool complete = false);
    // Waiting for its delay or playing, and its target still alive.
    bool IsActive() const;
    // Reached its end (not merely stopped).
    bool IsComplete() const;
    // Seconds of one play, without the delay.
    float Duration() const;

    const std::shared_ptr<detail::TweenCore>& core() const { return core_; }

protected:
    std::shared_ptr<detail::TweenCore> core_;
};

}  // namespace platform
