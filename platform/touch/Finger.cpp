/*
 * Divides the frame's pixel movement by the current screen's scaling factor.
 */
#include "platform/touch/Finger.h"

#include "platform/touch/Touch.h"

namespace platform {

Vector2 Finger::ScaledDelta() const { return ScreenDelta() / Touch::ScalingFactor(); }

}  // namespace platform
