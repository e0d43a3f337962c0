#pragma once
// The touch library: records raw finger input from the window, the mouse or a script, and once
// per frame turns it into finger records and raises their events.
//
// Event order, every frame, for each tracked finger in index order:
//   OnFingerDown   if the finger came down in this frame,
//   OnFingerUpdate in every frame it touches AND in the frame in which it lifts,
//   OnFingerUp     if it lifted in this frame.
// A finger changes state at most once per frame: input recorded after its state change waits for
// the next Update. So a press and a release between two frames give down + update in the first
// frame and update + up (at the same position) in the next; a tap is never lost.
//
// Scaling: ScalingFactor() = shorter screen side / 1080, so ScaledDelta is measured in pixels of a
// 1080-pixel-wide portrait phone (in a 540x960 window a 100-pixel drag reads as 200).
#include <functional>
#include <vector>

#include "platform/scene/HandlerList.h"
#include "platform/touch/Finger.h"

namespace platform {

class Touch {
public:
    using OverGuiQuery = std::function<bool(Vector2 screenPos)>;

    static inline HandlerList<const Finger&> OnFingerDown;
    static inline HandlerList<const Finger&> OnFingerUpdate;
    static inline HandlerList<const Finger&> OnFingerUp;

    // The screen in pixels (at least 1x1); the app sets it at start and on every resize.
    static void SetScreenSize(int width, int height);
    static Vector2 ScreenSize();
    // Shorter screen side / 1080; never zero.
    static float ScalingFactor();

    // Asked for each touching finger every frame (and at the lift position) to fill isOverGui.
    // Without a query no finger is over UI.
    static void SetOverGuiQuery(OverGuiQuery query);

    // Raw input, recorded until the next Update. Press on a held finger moves it; Move and
    // Release on a finger that is not held are ignored (a hovering mouse is not a finger).
    static void Press(int index, Vector2 screenPos);
    static void Move(int index, Vector2 screenPos);
    static void Release(int index);
    // Whether the raw input currently holds this finger down.
    static bool IsHeld(int index);

    // Called once per frame by the frame loop: updates the finger records, then raises the events.
    static void Update();

    // The fingers reported in the current frame (touching, or lifted in this frame), by index.
    static const std::vector<Finger>& Fingers();
    // The finger with this index reported in the current frame, or nullptr.
    static const Finger* GetFinger(int index);

    // Forgets every finger and all recorded input (tests, scene reloads). Handlers, the screen
    // size and the over-UI query stay.
    static void Reset();
};

}  // namespace platform
