#pragma once
// Tweens of a Transform. Each starts moving on the next Tweens::Main().Update, reads its start
// value when its delay is over, and stops quietly if the transform's object is destroyed.
// A duration of 0 writes the end value on that first update.
#include "platform/core/Math.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"

namespace platform {

// World position to `world`.
Tween MoveTo(Transform& t, Vector3 world, float duration);
// Local position to `local`.
Tween LocalMoveTo(Transform& t, Vector3 local, float duration);
// Local position by `delta`, added step by step so that it adds up with other moves.
Tween LocalMoveBy(Transform& t, Vector3 delta, float duration);
// Local scale to `scale` (or a uniform scale).
// Blocks for `count` more moves or scales made at once later in play (an obstacle's pieces
// coming loose together) wait in the block pool from now on.
void ReserveTransformTweens(int count);
// The same for moves by an offset (LocalMoveBy) and for punches (PunchScale).
void ReserveMoveByTweens(int count);
void ReservePunchTweens(int count);

Tween ScaleTo(Transform& t, Vector3 scale, float duration);
Tween ScaleTo(Transform& t, float uniformScale, float duration);
// World rotation to `rotation` (or Euler degrees), the short way round.
Tween RotateTo(Transform& t, Quaternion rotation, float duration);
Tween RotateTo(Transform& t, Vector3 eulerDegrees, float duration);
// Turns by `eulerDelta` degrees about the transform's own axes, added step by step so that it
// adds up with other turns.
Tween LocalRotateBy(Transform& t, Vector3 eulerDelta, float duration);
// Swings the local scale by up to `punch` and back to the scale it had when the punch began
// (see PunchCurve for vibrato and elasticity). A duration of 0 is refused with a warning in
// the log: the result is an empty, inactive tween.
Tween PunchScale(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);

}  // namespace platform
