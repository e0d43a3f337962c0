#pragma once
// Inside the tweening library: the two shapes most tweens take. A "to" tween moves a value from
// where it is when the tween starts to an end value; a "by" tween adds its own change bit by
// bit, so it adds up with whatever else moves the same value. `Access` reads and writes it.
#include <utility>

#include "platform/core/Math.h"
#include "platform/tween/TweenCore.h"

namespace platform::detail {

inline float Blend(float a, float b, float e) { return a + (b - a) * e; }
inline Vector3 Blend(Vector3 a, Vector3 b, float e) { return Vector3::LerpUnclamped(a, b, e); }
inline Quaternion Blend(Quaternion a, Quaternion b, float e) { return Quaternion::SlerpUnclamped(a, b, e); }
inline Color Blend(Color a, Color b, float e) {
    return {Blend(a.r, b.r, e), Blend(a.g, b.g, e), Blend(a.b, b.b, e), Blend(a.a, b.a, e)};
}

template <class T, class Access>
class ToCore final : public TweenCore {
public:
    ToCore(Access access, T end, float seconds) : access_(std::move(access)), end_(end) { duration = seconds; }

protected:
    void Begin() override { start_ = access_.Get(); }
    void Apply(float e) override { access_.Set(e == 1.0f ? end_ : Blend(start_, end_, e)); }  // back curves pass 1 on the way

private:
    Access access_;
    T start_{}, end_;
};

template <class T, class Access>
class ByCore final : public TweenCore {
public:
    ByCore(Access access, T change, float seconds) : access_(std::move(access)), change_(change) { duration = seconds; }

protected:
    void Apply(float e) override {
        access_.Add(change_ * (e - applied_));
        applied_ = e;
    }
    void Restart() override { applied_ = 0; }

private:
    Access access_;
    T change_;
    float applied_ = 0;  // eased progress already added
};

}  // namespace platform::detail
