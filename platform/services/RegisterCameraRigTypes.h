#pragma once
namespace platform {
class Registry;
// Registers the multi-target camera rig.
void RegisterCameraRigTypes(Registry& registry);
}  // namespace platform
