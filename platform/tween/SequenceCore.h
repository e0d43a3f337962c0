#pragma once
// Inside the tweening library: a sequence is a tween whose timeline drives other tweens and
// callbacks, each placed at a time from the sequence's start.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/BlockPool.h"
#include "platform/tween/TweenCore.h"

namespace platform::detail {

class SequenceCore final : public TweenCore {
public:
    SequenceCore() { ease = Ease::Linear; }

    // Puts a tween (or, with a null tween, the callback) at `at` seconds of the timeline.
    void Place(double at, const std::shared_ptr<TweenCore>& tween, std::function<void()> callback);
    // Stretches the timeline to at least `seconds` (intervals).
    void ExtendTo(double seconds) { length_ = std::max(length_, seconds); }

    double Duration() const override;
    bool IsSequence() const override { return true; }

    double lastStart = 0;  // where the last part placed begins (Join puts the next one there too)

protected:
    void Begin() override;
    void Apply(float) override {}
    void PlayTo(double local) override;
    void JumpToEnd() override;
    void Stopped() override;

private:
    struct Part {
        double at;
        std::shared_ptr<TweenCore> tween;  // null for a callback
        std::function<void()> callback;
        bool done = false;
    };
    void Drive(double now);
    void FinishParts();

    std::vector<Part, BlockAllocator<Part>> parts_;  // a timer has one or two: pooled room
    double length_ = 0;  // intervals and parts' ends as placed
    double played_ = 0;  // timeline position reached so far
};

}  // namespace platform::detail
