/*
 * Finds an element's rectangle by resolving its ancestors from the canvas downwards, then applying
 * its own anchors, offsets and scale. Layout rectangles stay unscaled while scaling gathers
 * separately in Frame, so a parent's scale does not disturb the anchor arithmetic of its children.
 * CanvasRectOf joins the two and ScreenRectOf turns the result into pixels. Nothing is cached, so
 * each query climbs the hierarchy again.
 */
#include "platform/ui/RectLayout.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace platform {

namespace {

// An object's own (unscaled) rectangle and how its coordinates map into canvas units:
// canvas = origin + scale * p, per axis.
struct Frame {
    Rect layout;
    Vector2 origin{0, 0};
    Vector2 scale{1, 1};

    Vector2 ToCanvas(Vector2 p) const { return {origin.x + scale.x * p.x, origin.y + scale.y * p.y}; }
};

Frame Resolve(const SceneObject& obj) {
    // A canvas ends the recursion with an unscaled mapping; a RectLayout or local scale on the
    // canvas object itself has no effect.
    if (const Canvas* canvas = obj.GetComponent<Canvas>()) return Frame{Rect{{0, 0}, canvas->size()}};

    Frame parent;
    if (const Transform* p = obj.transform().parent())
        parent = Resolve(p->gameObject());
    else
        parent.layout = Rect{{0, 0}, Canvas::ScreenSize() / RectLayout::ScaleFactorOf(obj)};

    const RectLayout* layout = obj.GetComponent<RectLayout>();
    Frame f;
    f.layout = layout ? layout->LocalRect(parent.layout) : parent.layout;
    Vector2 pivot = layout ? layout->pivot : Vector2(0.5f, 0.5f);
    Vector2 pivotPoint{f.layout.min.x + pivot.x * f.layout.size().x, f.layout.min.y + pivot.y * f.layout.size().y};
    Vector3 s3 = obj.transform().localScale();
    // The origin below keeps the pivot in place: with the pivot at x = 100 and a scale of 0.5 the
    // origin is 50, so 100 maps to 50 + 0.5 * 100 = 100, while 0 maps to 50.
    Vector2 s{s3.x, s3.y};
    // Scaling about the pivot inside the parent's mapping.
    f.origin = parent.ToCanvas({pivotPoint.x * (1 - s.x), pivotPoint.y * (1 - s.y)});
    f.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
    return f;
}

}  // namespace

Rect RectLayout::LocalRect(const Rect& parent) const {
    Vector2 size = parent.size();
    return Rect{{parent.min.x + anchorMin.x * size.x + offsetMin.x, parent.min.y + anchorMin.y * size.y + offsetMin.y},
                {parent.min.x + anchorMax.x * size.x + offsetMax.x, parent.min.y + anchorMax.y * size.y + offsetMax.y}};
}

// Reads the current pivot, so set that first. With pivot (0.5, 0.5), position (0, -100) and size
// (200, 80), offsetMin becomes (-100, -140) and offsetMax (100, -60).
void RectLayout::Place(Vector2 anchor, Vector2 position, Vector2 size) {
    anchorMin = anchorMax = anchor;
    offsetMin = {position.x - pivot.x * size.x, position.y - pivot.y * size.y};
    offsetMax = offsetMin + size;
}

Rect RectLayout::CanvasRectOf(const SceneObject& obj) {
    Frame f = Resolve(obj);
    Vector2 a = f.ToCanvas(f.layout.min), b = f.ToCanvas(f.layout.max);
    // A negative scale swaps the mapped corners; without reordering them, Contains would reject
    // points inside the rectangle.
    return Rect{{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

Rect RectLayout::ScreenRectOf(const SceneObject& obj) {
    Rect r = CanvasRectOf(obj);
    float s = ScaleFactorOf(obj);
    return Rect{r.min * s, r.max * s};
}

Canvas* RectLayout::CanvasOf(const SceneObject& obj) { return obj.GetComponentInParent<Canvas>(); }

float RectLayout::ScaleFactorOf(const SceneObject& obj) {
    if (const Canvas* c = CanvasOf(obj)) return c->scaleFactor();
    return Canvas::ScaleFactorFor(Canvas::ScreenSize(), Canvas::kDefaultReference);
}

void RectLayout::Reflect(TypeBuilder<RectLayout>& t) {
    t.Field("anchorMin", &RectLayout::anchorMin)
        .Field("anchorMax", &RectLayout::anchorMax)
        .Field("offsetMin", &RectLayout::offsetMin)
        .Field("offsetMax", &RectLayout::offsetMax)
        .Field("pivot", &RectLayout::pivot);
}

}  // namespace platform
