/*
 * Flips the first panel found under the scene's roots, trying them in order; the overload without
 * arguments hands over the active scene.
 */
#include "ui/TuningPanelToggle.h"

#include "platform/scene/Scene.h"
#include "ui/MirelControlPanel.h"

namespace Code {

bool ToggleTuningPanel(platform::Scene& scene) {
    for (platform::Transform* root : scene.roots()) {
        auto* panel = root->gameObject().GetComponentInChildren<MirelControlPanel>(true);
        if (!panel) continue;
        // Reads the panel object's own flag, so one under a hidden parent can still count as open.
        if (panel->gameObject().activeSelf())
            panel->CloseButton();
        else
            panel->PellinPanelClick();
        return true;
    }
    return false;
}

bool ToggleTuningPanel() {
    platform::Scene* scene = platform::Scene::Active();
    return scene && ToggleTuningPanel(*scene);
}

}  // namespace Code
