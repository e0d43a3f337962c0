#pragma once
namespace platform {
class Registry;
// Registers the touch library's components (DragTranslate).
void RegisterTouchTypes(Registry& registry);
}  // namespace platform
