#pragma once
namespace platform {
class Registry;
// Registers the rendering components.
void RegisterRenderTypes(Registry& registry);
}  // namespace platform
