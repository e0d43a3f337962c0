#pragma once
// Where a UI element sits inside its parent's rectangle. Its corners are the parent's rectangle at
// anchorMin / anchorMax (fractions 0..1) plus offsetMin / offsetMax (canvas units, i.e. pixels of
// the reference resolution). A new layout fills its parent; an object without one is laid out as
// if it had the default (it fills its parent).
//
// The transform's local scale (x, y) scales the element and its children about its pivot; the
// transform's position and rotation do not move a screen-space element (rotation is left to the
// renderer and is not taken into account by hit tests).
#include "platform/core/Vector.h"
#include "platform/scene/Component.h"
#include "platform/scene/Registry.h"
#include "platform/ui/Rect.h"

namespace platform {

class Canvas;
class SceneObject;

class RectLayout : public Component {
public:
    Vector2 anchorMin{0, 0};
    Vector2 anchorMax{1, 1};
    Vector2 offsetMin{0, 0};
    Vector2 offsetMax{0, 0};
    Vector2 pivot{0.5f, 0.5f};  // fraction of the rectangle; the centre of scaling

    // The rectangle this layout gives inside `parent` (no scaling applied).
    Rect LocalRect(const Rect& parent) const;
    // Anchors both corners at `anchor` of the parent and sets a rectangle of `size` whose pivot
    // sits `position` away from the anchor point.
    void Place(Vector2 anchor, Vector2 position, Vector2 size);

    // The rectangle an object covers in its canvas's units, local scales included. Objects outside
    // any canvas lay out against a full-screen canvas of the default reference resolution.
    static Rect CanvasRectOf(const SceneObject& obj);
    // The same in screen pixels.
    static Rect ScreenRectOf(const SceneObject& obj);
    // The nearest canvas at or above the object, or nullptr.
    static Canvas* CanvasOf(const SceneObject& obj);
    // Screen pixels per canvas unit for the object (its canvas's, or the default one's).
    static float ScaleFactorOf(const SceneObject& obj);

    static void Reflect(TypeBuilder<RectLayout>& t);
};

}  // namespace platform
