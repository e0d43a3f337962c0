#pragma once
// Inside the tweening library: the state every tween shares and the clock that drives it.
// Game code uses the Tween handle and the tween functions instead.
#include <functional>
#include <memory>

#include "platform/scene/Object.h"
#include "platform/tween/Ease.h"

namespace platform::detail {

// Progress within this much of an end counts as there, so float steps never finish a frame late.
inline constexpr double kTimeEpsilon = 1e-5;

class TweenCore {
public:
    enum class Phase { Waiting, Playing, Complete, Killed };

    virtual ~TweenCore() = default;

    // Moves the tween on by `dt` seconds; false once it has completed or been killed.
    bool Advance(double dt);
    // Stops at once: quietly, or (complete) by jumping to the end and calling OnComplete.
    void Kill(bool complete);

    bool finished() const { return phase_ == Phase::Complete || phase_ == Phase::Killed; }
    bool started() const { return started_; }
    // Has been moved on at least once (a sequence takes only tweens that have not).
    bool advanced() const { return advanced_; }
    bool targetAlive() const { return !watched_ || watched_->target; }
    Phase phase() const { return phase_; }
    bool nested() const { return inSequence; }

    // Seconds of one loop, without the delay.
    virtual double Duration() const { return duration; }
    // Seconds from the first update to the end: delay plus every loop.
    double TotalLength() const { return delay + Duration() * (loops > 0 ? loops : 1); }
    virtual bool IsSequence() const { return false; }

    // Stops quietly once this object is destroyed; null: nothing to watch.
    void Watch(const Object* target) { watched_ = target ? target->control() : nullptr; }

    double duration = 0;
    double delay = 0;
    Ease ease = kDefaultEase;
    float overshoot = kDefaultOvershoot;
    int loops = 1;          // -1: for ever
    bool unscaled = false;  // follows real time instead of game time
    bool inSequence = false;  // owned and driven by a sequence
    std::function<void()> onStart, onUpdate, onComplete;

protected:
    // Reads the start values, when the delay has passed.
    virtual void Begin() {}
    // Writes the value for eased progress e (may leave 0..1 for back curves).
    virtual void Apply(float e) = 0;
    // A new loop begins (additive tweens start counting again).
    virtual void Restart() {}
    // Plays the tween at `local` seconds after its delay; sequences override it.
    virtual void PlayTo(double local);
    // Puts the tween on its end state (Kill(true)).
    virtual void JumpToEnd();
    // The tween stops without finishing (sequences stop their parts too).
    virtual void Stopped() {}

    void Finish();
    void Fire(std::function<void()>& fn, bool once);

    Phase phase_ = Phase::Waiting;

private:
    void StartPlaying();

    std::shared_ptr<ObjectControl> watched_;
    double elapsed_ = 0;
    bool started_ = false;
    bool advanced_ = false;
    int loopsDone_ = 0;
};

}  // namespace platform::detail
