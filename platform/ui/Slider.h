#pragma once
// A value between minValue and maxValue set by dragging along the slider's rectangle. The value
// is always held within the range (and whole when wholeNumbers); onValueChanged runs when a
// set actually changes it.
#include "platform/scene/AuthoredEvent.h"
#include "platform/ui/Selectable.h"

namespace platform {

class Slider : public Selectable {
public:
    // Which way the value grows along the rectangle.
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    AuthoredEvent onValueChanged;

    // The value, within the range as it stands now.
    float value() const { return Constrain(value_); }
    // Clamps (and rounds with wholeNumbers) the value, then runs onValueChanged if it changed.
    void SetValue(float v);
    // The same without running onValueChanged.
    void SetValueWithoutNotify(float v);
    // Position of the value in the range, 0..1 (0 when the range is empty).
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    // The value that a pointer at this screen position selects.
    float ValueAtScreenPosition(Vector2 screenPos) const;

    // A press, and every drag after it, moves the value to the pointer (when interactable).
    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

    static void Reflect(TypeBuilder<Slider>& t);

protected:
    // Also pulls the authored value into the authored range.
    void Awake() override;

private:
    float Constrain(float v) const;
    float value_ = 0.0f;
};

template <>
struct EnumNames<Slider::Direction> {
    static constexpr const char* names[] = {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
};

}  // namespace platform
