#pragma once
// The root of a screen-space UI tree. Its children are laid out in canvas units: the reference
// resolution (1080x1920 by default) scaled by s = min(screenW / refW, screenH / refH), so the
// whole reference area fits the screen and the canvas spans the whole screen (size = screen / s).
// A portrait 540x960 window gives s = 0.5 and a 1080x1920 canvas; a landscape 1920x1080 window
// gives s = 0.5625 and a 3413.3x1920 canvas. Canvas units have their origin at the bottom left.
#include "platform/core/Vector.h"
#include "platform/scene/Component.h"
#include "platform/scene/Registry.h"

namespace platform {

class Canvas : public Component {
public:
    static constexpr Vector2 kDefaultReference{1080, 1920};

    Vector2 referenceResolution = kDefaultReference;

    // The screen in pixels (at least 1x1), shared by every canvas; set by the app.
    static void SetScreenSize(int width, int height);
    static Vector2 ScreenSize();
    // Screen pixels per canvas unit for a screen and a reference resolution.
    static float ScaleFactorFor(Vector2 screen, Vector2 reference);

    float scaleFactor() const { return ScaleFactorFor(ScreenSize(), referenceResolution); }
    // The canvas in canvas units: the screen divided by the scale factor.
    Vector2 size() const { return ScreenSize() / scaleFactor(); }
    Vector2 ScreenToCanvas(Vector2 screenPos) const { return screenPos / scaleFactor(); }
    Vector2 CanvasToScreen(Vector2 canvasPos) const { return canvasPos * scaleFactor(); }

    static void Reflect(TypeBuilder<Canvas>& t);
};

}  // namespace platform
