/*
 * Adds the UI component types to a registry, each under a fixed name.
 */
#include "platform/ui/RegisterUiTypes.h"

#include "platform/scene/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/WorldAnchor.h"

namespace platform {

// The names are strings separate from the C++ types, so renaming a class leaves its registered
// name as it was.
void RegisterUiTypes(Registry& registry) {
    registry.AddComponent<Canvas>("Canvas");
    registry.AddComponent<RectLayout>("RectLayout");
    // Registered so that references may name any graphic ({"component": "Graphic"}).
    registry.AddComponent<Graphic>("Graphic");
    registry.AddComponent<Image>("Image");
    registry.AddComponent<Text>("Text");
    registry.AddComponent<Panel>("Panel");
    // Selectable, the base of the controls, gets no entry of its own here, unlike Graphic.
    registry.AddComponent<Button>("Button");
    registry.AddComponent<Slider>("Slider");
    registry.AddComponent<Joystick>("Joystick");
    registry.AddComponent<WorldAnchor>("WorldAnchor");
}

}  // namespace platform
