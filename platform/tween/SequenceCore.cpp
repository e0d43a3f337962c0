#include "platform/tween/SequenceCore.h"

#include <algorithm>

namespace platform::detail {

void SequenceCore::Place(double at, const std::shared_ptr<TweenCore>& tween, std::function<void()> callback) {
    at = std::max(at, 0.0);
    if (tween) {
        tween->inSequence = true;
        length_ = std::max(length_, at + tween->TotalLength());
    } else {
        length_ = std::max(length_, at);
    }
    parts_.push_back(Part{at, tween, std::move(callback)});
}

double SequenceCore::Duration() const {
    // A part's delay or duration may still change after it was placed, until the sequence starts.
    double d = length_;
    for (const Part& p : parts_)
        if (p.tween) d = std::max(d, p.at + p.tween->TotalLength());
    return d;
}

void SequenceCore::Begin() {
    length_ = Duration();
    // Earlier parts first; parts at the same time in the order they were added. An insertion
    // sort: a handful of parts, and no scratch buffer as the library's stable sort takes.
    for (std::size_t i = 1; i < parts_.size(); ++i)
        for (std::size_t j = i; j > 0 && parts_[j].at < parts_[j - 1].at; --j) std::swap(parts_[j], parts_[j - 1]);
}

void SequenceCore::Drive(double now) {
    for (Part& p : parts_) {
        if (finished()) return;  // a callback killed the sequence
        if (p.done) continue;
        if (now + kTimeEpsilon < p.at) break;
        if (p.tween) {
            double step = std::max(0.0, now - p.at) - std::max(0.0, played_ - p.at);
            if (!p.tween->Advance(step)) p.done = true;
        } else {
            p.done = true;
            Fire(p.callback, true);
        }
    }
    played_ = std::max(played_, now);
}

void SequenceCore::FinishParts() {
    // Float leftovers: whatever the last step fell just short of ends now, in timeline order.
    for (Part& p : parts_) {
        if (finished()) return;
        if (p.done) continue;
        p.done = true;
        if (p.tween)
            p.tween->Kill(true);
        else
            Fire(p.callback, true);
    }
}

void SequenceCore::PlayTo(double local) {
    const double end = length_;
    Drive(std::min(local, end));
    if (finished()) return;
    if (local + kTimeEpsilon < end) {
        Fire(onUpdate, false);
        return;
    }
    FinishParts();
    if (finished()) return;
    Fire(onUpdate, false);
    if (!finished()) Finish();
}

void SequenceCore::JumpToEnd() {
    Drive(length_);
    if (!finished()) FinishParts();
}

void SequenceCore::Stopped() {
    for (Part& p : parts_)
        if (p.tween) p.tween->Kill(false);
}

}  // namespace platform::detail
