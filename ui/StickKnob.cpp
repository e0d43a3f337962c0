/*
 * Places the knob each frame from its stored offsets, not its last position, so pushes don't add
 * up.
 */
#include "ui/StickKnob.h"

namespace Code::UIUtils {

void StickKnob::Awake() {
    min_ = knob->offsetMin;
    max_ = knob->offsetMax;
}

void StickKnob::LateUpdate() {
    const platform::Vector2 push = joystick->Direction() * reach;
    // Both corners get the same push, so the size holds.
    knob->offsetMin = min_ + push;
    knob->offsetMax = max_ + push;
}

void StickKnob::Reflect(platform::TypeBuilder<StickKnob>& t) {
    t.Field("joystick", &StickKnob::joystick).Field("knob", &StickKnob::knob).Field("reach", &StickKnob::reach);
}

}  // namespace Code::UIUtils
