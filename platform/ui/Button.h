#pragma once
// A clickable control: a press and a release on the same button raise onClick, if the button
// is interactable and active at the click.
#include "platform/scene/AuthoredEvent.h"
#include "platform/ui/Selectable.h"

namespace platform {

class Button : public Selectable {
public:
    AuthoredEvent onClick;

    // Invokes onClick when the button is interactable (and active).
    void OnPointerClick(PointerEventData& eventData) override;

    static void Reflect(TypeBuilder<Button>& t);
};

}  // namespace platform
