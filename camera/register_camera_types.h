#pragma once
namespace platform {
class Registry;
}

// Registers the camera's setting asset and components with the names data files use.
void RegisterCameraTypes(platform::Registry& registry);
