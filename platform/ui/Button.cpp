/*
 * Raises onClick for clicks while the button is interactable, and registers it for reflection.
 */
#include "platform/ui/Button.h"

namespace platform {

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

void Button::Reflect(TypeBuilder<Button>& t) { t.Base<Selectable>().Field("onClick", &Button::onClick); }

}  // namespace platform
