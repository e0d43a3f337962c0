/*
 * Maps pointer positions and normalized values onto a range and stores the result in value_. Each
 * way of setting the value through these methods goes through Constrain, and only SetValue
 * notifies listeners.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Mathf.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RectLayout.h"

namespace platform {

float Slider::Constrain(float v) const {
    // Sorting the limits lets a reversed range work: minValue 10 and maxValue 0 still clamp to
    // 0..10.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    float next = Constrain(v);
    // Compared after constraining, so asking for 15 on a slider already at its maximum of 10
    // raises no event.
    if (next == value()) return;
    // Stored before the event, so listeners read the new value.
    value_ = next;
    onValueChanged.Invoke();
}

void Slider::SetValueWithoutNotify(float v) { value_ = Constrain(v); }

float Slider::normalizedValue() const { return Mathf::InverseLerp(minValue, maxValue, value()); }

void Slider::SetNormalizedValue(float t) { SetValue(Mathf::Lerp(minValue, maxValue, t)); }

float Slider::ValueAtScreenPosition(Vector2 p) const {
    Rect r = RectLayout::ScreenRectOf(gameObject());
    float t = 0;
    switch (direction) {
        case Direction::LeftToRight: t = Mathf::InverseLerp(r.min.x, r.max.x, p.x); break;
        // Swapped ends reverse the direction: in a rectangle from x = 100 to 300, a pointer at 150
        // gives (150 - 300) / (100 - 300) = 0.75.
        case Direction::RightToLeft: t = Mathf::InverseLerp(r.max.x, r.min.x, p.x); break;
        case Direction::BottomToTop: t = Mathf::InverseLerp(r.min.y, r.max.y, p.y); break;
        case Direction::TopToBottom: t = Mathf::InverseLerp(r.max.y, r.min.y, p.y); break;
    }
    return Constrain(Mathf::Lerp(minValue, maxValue, t));
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetValue(ValueAtScreenPosition(e.position));
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) SetValue(ValueAtScreenPosition(e.position));
}

void Slider::Awake() {
    Selectable::Awake();
    // Reflection binds value_ directly, so a value loaded that way is brought into range here,
    // without notifying listeners.
    SetValueWithoutNotify(value_);
}

void Slider::Reflect(TypeBuilder<Slider>& t) {
    t.Base<Selectable>()
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("direction", &Slider::direction)
        .Field("value", &Slider::value_)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Method("SetValue", &Slider::SetValue);
}

}  // namespace platform
