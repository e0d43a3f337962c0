#pragma once
// Easing curves: how a tween's progress (0..1 of its duration) maps to how far its value has moved.
namespace platform {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InExpo, OutExpo, InOutExpo,
    InBack, OutBack, InOutBack,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// The curve a tween uses unless told otherwise.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
// How far the back curves pull past their ends unless told otherwise.
inline constexpr float kDefaultOvershoot = 1.70158f;

// The eased value of progress t (clamped to 0..1); exactly 0 at t = 0 and exactly 1 at t = 1.
// Back curves leave 0..1 in between, further the larger `overshoot` is; elastic curves swing
// past both ends (a period of 0.3 of the duration, 0.45 for in-out).
float Evaluate(Ease ease, float t, float overshoot = kDefaultOvershoot);

// The punch's offset, as a fraction of the punch, at eased progress t (clamped to 0..1):
// vibrato + 1 half swings with linearly shrinking size, the backward ones scaled by
// `elasticity` (0: never behind the start, 1: as far behind as ahead). 0 at both ends;
// vibrato 0 is one swing out to the full punch and back.
float PunchCurve(float t, int vibrato, float elasticity);

// Names for data files ("OutBack"), in enum order.
template <class E>
struct EnumNames;
template <>
struct EnumNames<Ease> {
    static constexpr const char* names[] = {
        "Linear",
        "InSine", "OutSine", "InOutSine",
        "InQuad", "OutQuad", "InOutQuad",
        "InCubic", "OutCubic", "InOutCubic",
        "InExpo", "OutExpo", "InOutExpo",
        "InBack", "OutBack", "InOutBack",
        "InQuart", "OutQuart", "InOutQuart",
        "InQuint", "OutQuint", "InOutQuint",
        "InCirc", "OutCirc", "InOutCirc",
        "InElastic", "OutElastic", "InOutElastic",
        "InBounce", "OutBounce", "InOutBounce",
    };
};

}  // namespace platform
