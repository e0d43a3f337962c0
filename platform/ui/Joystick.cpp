/*
 * Turns the pointer's position into a stick value kept in input_, which a press and its drags
 * overwrite and a release or disabling clears. Snapping happens only when an axis is read, so
 * input_ keeps the unsnapped direction.
 */
#include "platform/ui/Joystick.h"

#include <cmath>

#include "platform/core/Mathf.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RectLayout.h"

namespace platform {

namespace {
// tan(22.5 degrees): a component smaller than this share of the other one snaps to 0.
constexpr float kSnapShare = 0.41421356f;
}  // namespace

Vector2 Joystick::InputAtScreenPosition(Vector2 p) const {
    Rect r = RectLayout::ScreenRectOf(gameObject());
    // A 200x200 rectangle with handleRange 0.5 has a reach of 50 pixels, so a pointer 25 pixels
    // right of the centre reads x = 0.5. An axis without reach reads 0, which avoids a division by
    // zero.
    Vector2 reach = r.size() * (0.5f * handleRange);
    Vector2 offset = p - r.center();
    Vector2 in{reach.x > 0 ? offset.x / reach.x : 0.0f, reach.y > 0 ? offset.y / reach.y : 0.0f};
    // The unused axis is cleared before the length is measured, so it can neither overcome the
    // dead zone nor shorten the other axis.
    if (axisOptions == AxisOptions::Horizontal) in.y = 0;
    if (axisOptions == AxisOptions::Vertical) in.x = 0;
    float length = in.magnitude();
    if (length < deadZone || length == 0) return {};
    if (length > 1) in = in / length;
    return in;
}

float Joystick::Snap(float value, float other) const {
    if (value == 0) return 0;
    // For input (0.3, 0.9) the limit for x is 0.9 * 0.414 = 0.37, so x snaps to 0 while y snaps to
    // 1.
    if (std::fabs(value) < std::fabs(other) * kSnapShare) return 0;
    return value > 0 ? 1.0f : -1.0f;
}

float Joystick::Horizontal() const { return snapX ? Snap(input_.x, input_.y) : input_.x; }

float Joystick::Vertical() const { return snapY ? Snap(input_.y, input_.x) : input_.y; }

void Joystick::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) input_ = InputAtScreenPosition(e.position);
}

void Joystick::OnDrag(PointerEventData& e) {
    // isPressed() keeps the stick centred when the press itself came while it was not
    // interactable.
    if (IsInteractable() && isPressed()) input_ = InputAtScreenPosition(e.position);
}

void Joystick::OnPointerUp(PointerEventData& e) {
    Selectable::OnPointerUp(e);
    input_ = {};
}

void Joystick::OnDisable() { input_ = {}; }

void Joystick::Reflect(TypeBuilder<Joystick>& t) {
    t.Base<Selectable>()
        .Field("handleRange", &Joystick::handleRange)
        .Field("deadZone", &Joystick::deadZone)
        .Field("axisOptions", &Joystick::axisOptions)
        .Field("snapX", &Joystick::snapX)
        .Field("snapY", &Joystick::snapY);
}

}  // namespace platform
