/*
 * Keeps the pressed state of a control, derives its tint from it, and maintains the list of
 * existing controls. The tint is computed on request, so changing interactable or a colour needs
 * no refresh call.
 */
#include "platform/ui/Selectable.h"

#include "platform/scene/SceneObject.h"

#include <algorithm>

namespace platform {

namespace {
// Never destroyed: a control may outlive the other statics at exit.
std::vector<Selectable*>& AllSelectables() {
    static auto* all = new std::vector<Selectable*>;
    return *all;
}
}  // namespace

Selectable::Selectable() { AllSelectables().push_back(this); }
Selectable::~Selectable() { std::erase(AllSelectables(), this); }
const std::vector<Selectable*>& Selectable::All() { return AllSelectables(); }

void Selectable::Awake() {
    // A target that is already set is kept.
    if (!targetGraphic) targetGraphic = Ref<Graphic>(GetComponent<Graphic>());
}

Color Selectable::tintColor() const {
    if (transition == Transition::None) return Color::white();
    // Tested before the pressed state, so a control disabled while held shows disabledColor.
    if (!IsInteractable()) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) pressed_ = true;
}

// Clears without checking IsInteractable(), or a control disabled during a press would stay
// pressed after the release.
void Selectable::OnPointerUp(PointerEventData&) { pressed_ = false; }

void Selectable::Reflect(TypeBuilder<Selectable>& t) {
    t.Field("interactable", &Selectable::interactable)
        .Field("transition", &Selectable::transition)
        .Field("normalColor", &Selectable::normalColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("disabledColor", &Selectable::disabledColor)
        .Field("targetGraphic", &Selectable::targetGraphic);
}

}  // namespace platform
