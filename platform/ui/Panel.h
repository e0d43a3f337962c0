#pragma once
// Marks the root of a screen or a group. Showing and hiding go through here so the program can
// trace what the player sees.
#include "platform/scene/Component.h"
#include "platform/scene/HandlerList.h"
#include "platform/scene/Registry.h"

namespace platform {

class Panel : public Component {
public:
    // Raised after Show/Hide/SetActive changed the object's own activity (never for a no-op).
    static inline HandlerList<const Panel&, bool> OnActiveChanged;

    void Show() { SetActive(true); }
    void Hide() { SetActive(false); }
    // Sets the panel object's own activity (its children follow as the scene rules say).
    void SetActive(bool active);
    // The panel object's own activity.
    bool isShown() const;

    static void Reflect(TypeBuilder<Panel>& t);
};

}  // namespace platform
