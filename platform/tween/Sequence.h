#pragma once
// A timeline of tweens, intervals and callbacks that plays as one tween. Parts are placed
// before the sequence starts (its first Update); once inside, a tween is played by the
// sequence alone. A part whose target is destroyed stops quietly; the rest plays on.
// The timeline runs linearly: eases belong to the tweens inside.
#include <functional>
#include <memory>

#include "platform/scene/Object.h"
#include "platform/tween/Tween.h"

namespace platform {

namespace detail {
class SequenceCore;
}

class Sequence : public Tween {
public:
    // An empty handle; sequences come from Tweens::Sequence().
    Sequence() = default;
    explicit Sequence(std::shared_ptr<detail::SequenceCore> core);

    // Puts the tween at the end of the timeline.
    Sequence& Append(const Tween& tween);
    // Puts the tween where the last part placed begins, to play alongside it.
    Sequence& Join(const Tween& tween);
    // Puts the tween at `seconds` from the start; Append still goes to the very end.
    Sequence& Insert(float seconds, const Tween& tween);
    // Adds a wait at the end of the timeline.
    Sequence& AppendInterval(float seconds);
    // Calls `fn` when the timeline reaches its current end.
    Sequence& AppendCallback(std::function<void()> fn);
    // Calls `fn` when the timeline reaches `seconds`.
    Sequence& InsertCallback(float seconds, std::function<void()> fn);
    // Stops quietly, parts and callbacks included, once `owner` is destroyed.
    Sequence& SetOwner(const Object& owner);

    Sequence& SetDelay(float seconds) { Tween::SetDelay(seconds); return *this; }
    Sequence& SetUpdate(bool unscaled) { Tween::SetUpdate(unscaled); return *this; }
    Sequence& OnStart(std::function<void()> fn) { Tween::OnStart(std::move(fn)); return *this; }
    Sequence& OnUpdate(std::function<void()> fn) { Tween::OnUpdate(std::move(fn)); return *this; }
    Sequence& OnComplete(std::function<void()> fn) { Tween::OnComplete(std::move(fn)); return *this; }

private:
    using Tween::SetEase;   // the timeline is linear
    using Tween::SetLoops;  // a sequence plays once

    // The sequence if it can still take parts (logs why not otherwise).
    detail::SequenceCore* Open(const char* what) const;
    bool Accepts(const Tween& tween, const char* what) const;
};

}  // namespace platform
