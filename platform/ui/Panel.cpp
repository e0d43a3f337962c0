/*
 * Changes a panel object's own activity and reports real changes to subscribers.
 */
#include "platform/ui/Panel.h"

#include "platform/scene/SceneObject.h"

namespace platform {

void Panel::SetActive(bool active) {
    if (gameObject().activeSelf() == active) return;
    gameObject().SetActive(active);
    // Raised last, so isShown() already gives the new state to subscribers.
    OnActiveChanged.Raise(*this, active);
}

bool Panel::isShown() const { return gameObject().activeSelf(); }

void Panel::Reflect(TypeBuilder<Panel>& t) {
    t.Method("Show", &Panel::Show).Method("Hide", &Panel::Hide).Method("SetActive", &Panel::SetActive);
}

}  // namespace platform
