#pragma once
// The Escape key's job: open the scene's tuning panel when it is closed, close it when open.
namespace platform {
class Scene;
}

namespace Code {

// Finds the first MirelControlPanel of `scene` (hidden ones too: the closed panel hides its
// own object) and calls PellinPanelClick or CloseButton. False when the scene has no panel.
bool ToggleTuningPanel(platform::Scene& scene);
// The same for the active scene (false when there is none).
bool ToggleTuningPanel();

}  // namespace Code
