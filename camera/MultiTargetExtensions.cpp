/*
 * Builds the tweens that carry a camera rig from its present framing to the one a CameraSetting
 * describes. Each single-value method only picks a getter and setter of the rig and passes them to
 * DoValue, which makes the tween; DoTo calls all of these methods and groups the results into one
 * sequence. No state is kept here: the values live in the rig.
 */
#include "camera/MultiTargetExtensions.h"

#include "camera/CameraSetting.h"
#include "platform/services/MultiTargetCamera.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/ValueTweens.h"

using platform::MultiTargetCamera;
using platform::Tween;

namespace {

// A float tween of one rig value through its getter and setter; the rig is the tween's owner,
// so neither accessor runs once it is destroyed.
Tween DoValue(MultiTargetCamera& rig, float (MultiTargetCamera::*get)() const, void (MultiTargetCamera::*set)(float),
              float target, float duration) {
    // The lambdas run after DoValue has returned, so they copy the rig's address and both member
    // pointers; capturing get or set by reference would leave them dangling.
    MultiTargetCamera* r = &rig;
    return platform::FloatTo(
        rig, [r, get] { return (r->*get)(); }, [r, set](float v) { (r->*set)(v); }, target, duration);
}

}  // namespace

platform::Sequence MultiTargetExtensions::DoTo(MultiTargetCamera& multiTarget,
                                               const Mirel::SOCodes::CameraSetting& cameraSetting, float duration) {
    platform::Sequence sequence = platform::Tweens::Main().Sequence();
    sequence.SetOwner(multiTarget);
    // Append places pitch and each Join sets its tween beside it, not after it. With a duration of
    // 0.5 the whole sequence takes 0.5 s, where eight Appends would take 4 s.
    sequence.Append(DoPitch(multiTarget, cameraSetting.pitch, duration))
        .Join(DoYaw(multiTarget, cameraSetting.yaw, duration))
        .Join(DoRoll(multiTarget, cameraSetting.roll, duration))
        .Join(DoPaddingDown(multiTarget, cameraSetting.paddingDown, duration))
        .Join(DoPaddingUp(multiTarget, cameraSetting.paddingUp, duration))
        .Join(DoPaddingLeft(multiTarget, cameraSetting.paddingLeft, duration))
        .Join(DoPaddingRight(multiTarget, cameraSetting.paddingRight, duration))
        .Join(DoSmoothTime(multiTarget, cameraSetting.moveSmoothTime, duration));
    return sequence;
}

// Getter and setter must name the same value: all the pairs share one signature, so a mixed pair
// would compile and start from one value while writing another.
Tween MultiTargetExtensions::DoPitch(MultiTargetCamera& m, float target, float duration) {
    return DoValue(m, &MultiTargetCamera::Pitch, &MultiTargetCamera::SetPitch, target, duration);
}
Tween MultiTargetExtensions::DoYaw(MultiTargetCamera& m, float target, float duration) {
    return DoValue(m, &MultiTargetCamera::Yaw, &MultiTargetCamera::SetYaw, target, duration);
}
Tween MultiTargetExtensions::DoRoll(MultiTargetCamera& m, float target, float duration) {
    return DoValue(m, &MultiTargetCamera::Roll, &MultiTargetCamera::SetRoll, target, duration);
}
Tween MultiTargetExtensions::DoPaddingDown(MultiTargetCamera& m, float target, float duration) {
    return DoValue(m, &MultiTargetCamera::PaddingDown, &MultiTargetCamera::SetPaddingDown, target, duration);
}
Tween MultiTargetExtensions::DoPaddingUp(MultiTargetCamera& m, float target, float duration) {
    return DoValue(m, &MultiTargetCamera::PaddingUp, &MultiTargetCamera::SetPaddingUp, target, duration);
}
Tween MultiTargetExtensions::DoPaddingLeft(MultiTargetCamera& m, float target, float duration) {
    return DoValue(m, &MultiTargetCamera::PaddingLeft, &MultiTargetCamera::SetPaddingLeft, target, duration);
}
Tween MultiTargetExtensions::DoPaddingRight(MultiTargetCamera& m, float target, float duration) {
    return DoValue(m, &MultiTargetCamera::PaddingRight, &MultiTargetCamera::SetPaddingRight, target, duration);
}
// Two times meet here: target is the new smooth time itself, duration how long the change to it
// takes.
Tween MultiTargetExtensions::DoSmoothTime(MultiTargetCamera& m, float target, float duration) {
    return DoValue(m, &MultiTargetCamera::MoveSmoothTime, &MultiTargetCamera::SetMoveSmoothTime, target, duration);
}
