#pragma once
// Routes fingers to the UI of the active scene. The topmost graphic under a screen point is the
// last one met walking the scene in order (roots in order, each object before its children, so
// later siblings and deeper children are on top) that is active, enabled and a raycast target;
// world-space texts never are. A press goes to the first Selectable at or above that graphic; the
// release goes to the same control, and it is a click when the release finds the same control.
//
// Attach() once at start: it subscribes to the touch library's three events and plugs IsOverUI
// into Touch::SetOverGuiQuery, so finger records carry isOverGui.
#include <map>

#include "platform/core/Vector.h"
#include "platform/scene/Object.h"
#include "platform/ui/PointerEventData.h"

namespace platform {

struct Finger;
class Graphic;
class Selectable;
class Button;
class Scene;

class EventSystem {
public:
    // The pointer id of presses made by Click().
    static constexpr int kScriptedPointer = -1;

    // The one the app attaches to the touch library.
    static EventSystem& Main();

    // Subscribes to Touch and installs the over-UI query; calling it again changes nothing.
    void Attach();
    // Undoes Attach (removes the query too).
    void Detach();
    bool attached() const { return attached_; }

    // The topmost raycast-target graphic under a screen point in the active scene, or nullptr.
    Graphic* RaycastTop(Vector2 screenPos) const;
    static Graphic* RaycastTop(const Scene& scene, Vector2 screenPos);
    // Whether a screen point is over a UI element of the active scene.
    // Whether RaycastTop would find anything: asked for every held finger every frame, so it
    // looks through the graphics that exist instead of walking the scene.
    bool IsOverUI(Vector2 screenPos) const;
    static bool IsOverUI(const Scene& scene, Vector2 screenPos);

    // Pointer input as the finger handlers feed it (also usable directly).
    void PointerDown(int pointerId, Vector2 screenPos);
    void PointerMove(int pointerId, Vector2 screenPos);
    void PointerUp(int pointerId, Vector2 screenPos);
    // The control a pointer pressed and still holds, or nullptr.
    Selectable* PressedBy(int pointerId) const;

    // Presses a button as a finger would at its rectangle's centre: down, up, click, at once,
    // whatever covers it (scripted input and bots).
    void Click(Button& button);

    EventSystem() { Reset(); }

    // Forgets presses in progress (scene reloads, tests). Every pointer's entry is kept, lifted,
    // and there is one for each of a hand's fingers and scripted clicks: a press in play makes none.
    void Reset() {
        constexpr int kFingers = 5;
        for (int id = kScriptedPointer; id < kFingers; ++id) presses_[id];
        for (auto& [id, press] : presses_) press = Press{};
    }

private:
    void FingerDown(const Finger& finger);
    void FingerUpdate(const Finger& finger);
    void FingerUp(const Finger& finger);

    struct Press {
        PointerEventData data;
        Ref<Selectable> target;
        bool held = false;  // a lifted pointer keeps its entry: pressing again makes no new one
    };
    const Press* Held(int pointerId) const;
    std::map<int, Press> presses_;
    bool attached_ = false;
};

}  // namespace platform
