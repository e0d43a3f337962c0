#pragma once
// Tweens of the camera rig's eight framing values, each from the value the rig holds when the
// tween starts to a target, with the tweening library's default ease; the rig owns them, so they
// stop quietly if it goes away.
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

namespace platform {
class MultiTargetCamera;
}
namespace Mirel::SOCodes {
class CameraSetting;
}

class MultiTargetExtensions {
public:
    MultiTargetExtensions() = delete;

    // All eight values to `cameraSetting` together over `duration` s: one sequence that starts
    // playing on the next tween update and ends when all eight have arrived.
    static platform::Sequence DoTo(platform::MultiTargetCamera& multiTarget,
                                   const Mirel::SOCodes::CameraSetting& cameraSetting, float duration);

    static platform::Tween DoPitch(platform::MultiTargetCamera& multiTarget, float target, float duration);
    static platform::Tween DoYaw(platform::MultiTargetCamera& multiTarget, float target, float duration);
    static platform::Tween DoRoll(platform::MultiTargetCamera& multiTarget, float target, float duration);
    static platform::Tween DoPaddingDown(platform::MultiTargetCamera& multiTarget, float target, float duration);
    static platform::Tween DoPaddingUp(platform::MultiTargetCamera& multiTarget, float target, float duration);
    static platform::Tween DoPaddingLeft(platform::MultiTargetCamera& multiTarget, float target, float duration);
    static platform::Tween DoPaddingRight(platform::MultiTargetCamera& multiTarget, float target, float duration);
    static platform::Tween DoSmoothTime(platform::MultiTargetCamera& multiTarget, float target, float duration);
};
