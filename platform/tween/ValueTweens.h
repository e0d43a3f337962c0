#pragma once
// Tweens of any value reached through a getter and a setter (UI colours, camera rig settings).
// `owner` is the object the value belongs to: once it is destroyed the tween stops quietly and
// neither accessor is called again. Start values are read when the delay is over; a duration
// of 0 writes the end value on the tween's first update.
#include <functional>

#include "platform/core/Color.h"
#include "platform/scene/Object.h"
#include "platform/tween/Tween.h"

namespace platform {

// The whole colour to `end`.
// Blocks for `count` more colour tweens made at once later in play wait in the block pool from
// now on.
void ReserveColorTweens(int count);
Tween ColorTo(const Object& owner, std::function<Color()> get, std::function<void(Color)> set, Color end,
              float duration);
// Only the alpha to `alpha`; red, green and blue are read anew at every step and kept.
Tween FadeTo(const Object& owner, std::function<Color()> get, std::function<void(Color)> set, float alpha,
             float duration);
// A float to `end`.
Tween FloatTo(const Object& owner, std::function<float()> get, std::function<void(float)> set, float end,
              float duration);

}  // namespace platform
