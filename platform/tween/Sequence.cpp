/*
 * Builds a timeline by placing parts into the shared SequenceCore. Each placing method asks Open
 * whether parts may still be added, and those taking a tween then ask Accepts. A refused call
 * changes nothing and still returns the sequence, so a chain goes on. lastStart remembers where
 * the latest part begins, for Join to use.
 */
#include "platform/tween/Sequence.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/tween/SequenceCore.h"

namespace platform {

Sequence::Sequence(std::shared_ptr<detail::SequenceCore> core) : Tween(std::move(core)) {}

detail::SequenceCore* Sequence::Open(const char* what) const {
    // An empty or finished sequence refuses without a warning, unlike one that is playing or
    // nested.
    if (!core_ || core_->finished()) return nullptr;
    if (core_->advanced()) {
        Log::Warning(std::string("Sequence: ") + what + " ignored, the sequence is already playing");
        return nullptr;
    }
    if (core_->nested()) {
        Log::Warning(std::string("Sequence: ") + what + " ignored, the sequence is inside another sequence");
        return nullptr;
    }
    return static_cast<detail::SequenceCore*>(core_.get());
}

bool Sequence::Accepts(const Tween& tween, const char* what) const {
    const auto& t = tween.core();
    if (!t || t->finished()) return false;  // an empty or refused tween adds nothing
    const char* why = nullptr;
    // Placing the sequence in itself would make its core own itself and never be freed.
    if (t == core_)
        why = "a sequence cannot hold itself";
    else if (t->nested())
        why = "the tween is already in a sequence";
    else if (t->advanced())
        why = "the tween has already been playing";
    else if (t->loops < 0)
        why = "a tween that loops for ever has no end in a timeline";
    if (!why) return true;
    Log::Warning(std::string("Sequence: ") + what + " ignored, " + why);
    return false;
}

Sequence& Sequence::Append(const Tween& tween) {
    auto* s = Open("Append");
    if (s && Accepts(tween, "Append")) {
        // Read before Place, which lengthens the timeline: on a 2-second sequence the tween starts
        // at 2, and a following Join starts there too.
        s->lastStart = s->Duration();
        s->Place(s->lastStart, tween.core(), nullptr);
    }
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    auto* s = Open("Join");
    // lastStart stays put, so several Joins in a row begin together.
    if (s && Accepts(tween, "Join")) s->Place(s->lastStart, tween.core(), nullptr);
    return *this;
}

Sequence& Sequence::Insert(float seconds, const Tween& tween) {
    auto* s = Open("Insert");
    if (s && Accepts(tween, "Insert")) {
        // Moves the Join point to the inserted tween; a negative time counts as 0.
        s->lastStart = std::max(seconds, 0.0f);
        s->Place(s->lastStart, tween.core(), nullptr);
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* s = Open("AppendInterval")) {
        // A Join after the interval starts with the wait, not after it.
        s->lastStart = s->Duration();
        s->ExtendTo(s->lastStart + std::max(seconds, 0.0f));
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (auto* s = Open("AppendCallback"); s && fn) {
        // A callback has no length, so an Append right after it starts at the same time.
        s->lastStart = s->Duration();
        s->Place(s->lastStart, nullptr, std::move(fn));
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> fn) {
    if (auto* s = Open("InsertCallback"); s && fn) {
        s->lastStart = std::max(seconds, 0.0f);
        s->Place(s->lastStart, nullptr, std::move(fn));
    }
    return *this;
}

Sequence& Sequence::SetOwner(const Object& owner) {
    // Does not go through Open, so an owner can also be set while the sequence plays or is nested.
    if (core_ && !core_->finished()) core_->Watch(&owner);
    return *this;
}

}  // namespace platform
