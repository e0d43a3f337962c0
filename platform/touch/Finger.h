#pragma once
// One finger as the touch library reports it in a frame. Screen positions are in pixels with the
// origin at the bottom left and y pointing up (the window layer flips its own coordinates).
#include "platform/core/Vector.h"

namespace platform {

struct Finger {
    int index = 0;                 // the input's id for this finger; the mouse is finger 0
    Vector2 screenPosition;        // where it is in this frame
    Vector2 lastScreenPosition;    // where it was in the previous frame (equal in its first frame)
    Vector2 startScreenPosition;   // where it came down
    bool set = false;              // touching the screen in this frame
    bool lastSet = false;          // touching the screen in the previous frame
    bool isOverGui = false;        // over a UI element in this frame (the last position when lifting)
    bool startedOverGui = false;   // was over a UI element when it came down
    int age = 0;                   // frames since it came down (0 in its down frame)

    // Came down in this frame.
    bool Down() const { return set && !lastSet; }
    // Lifted in this frame.
    bool Up() const { return !set && lastSet; }
    // Movement since the previous frame, in pixels.
    Vector2 ScreenDelta() const { return screenPosition - lastScreenPosition; }
    // Movement since the previous frame divided by Touch::ScalingFactor(), so the same gesture
    // gives the same value on a small and a large screen.
    Vector2 ScaledDelta() const;
};

}  // namespace platform
