/*
 * Keeps one screen size shared by all canvases and works out the scale that fits a reference
 * resolution into a screen.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

namespace platform {

namespace {
Vector2& Screen() {
    static Vector2 screen = Canvas::kDefaultReference;
    return screen;
}
}  // namespace

void Canvas::SetScreenSize(int width, int height) {
    Screen() = Vector2(static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1)));
}

Vector2 Canvas::ScreenSize() { return Screen(); }

float Canvas::ScaleFactorFor(Vector2 screen, Vector2 reference) {
    if (reference.x <= 0 || reference.y <= 0) return 1.0f;
    // The smaller ratio fits both axes: 1600x1200 over 800x800 gives min(2, 1.5) = 1.5.
    return std::min(screen.x / reference.x, screen.y / reference.y);
}

void Canvas::Reflect(TypeBuilder<Canvas>& t) { t.Field("referenceResolution", &Canvas::referenceResolution); }

}  // namespace platform
