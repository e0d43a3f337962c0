#pragma once
// An on-screen stick driven by one finger: pressing inside its rectangle and dragging gives a
// direction from the rectangle's centre. Nothing is drawn; put an Image (a raycast target) on the
// same object so that the event system finds it. Values are 0 while no finger holds it.
#include "platform/core/Vector.h"
#include "platform/ui/Selectable.h"

namespace platform {

class Joystick : public Selectable {
public:
    // Which axes the stick reports; the other one reads 0.
    enum class AxisOptions { Both, Horizontal, Vertical };

    // Fraction of the rectangle's half size that the finger must travel for a full value.
    float handleRange = 1.0f;
    // Input shorter than this (0..1) reads as no input at all.
    float deadZone = 0.0f;
    AxisOptions axisOptions = AxisOptions::Both;
    // Snapped axes read -1, 0 or 1 (see Horizontal()).
    bool snapX = false;
    bool snapY = false;

    Joystick() { transition = Transition::None; }

    // The x value in -1..1. Snapped: the sign, or 0 when the direction lies within 22.5 degrees
    // of the vertical (so diagonals give both axes, a mostly vertical push only y).
    float Horizontal() const;
    // The y value in -1..1; snapping as for Horizontal with the axes swapped.
    float Vertical() const;
    // Both values as given by Horizontal() and Vertical().
    Vector2 Direction() const { return {Horizontal(), Vertical()}; }

    // The raw input for a pointer at this screen position: offset from the centre over the
    // handle's reach, at most 1 long, dead zone and axis options applied.
    Vector2 InputAtScreenPosition(Vector2 screenPos) const;

    // A press and every drag move the input to the pointer; the release (or losing the pointer
    // by being disabled) returns it to the centre.
    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

    static void Reflect(TypeBuilder<Joystick>& t);

protected:
    void OnDisable() override;

private:
    float Snap(float value, float other) const;
    Vector2 input_{};
};

template <>
struct EnumNames<Joystick::AxisOptions> {
    static constexpr const char* names[] = {"Both", "Horizontal", "Vertical"};
};

}  // namespace platform
