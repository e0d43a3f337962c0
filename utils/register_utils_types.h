#pragma once
// Registers the utility library's component types with `registry`.
namespace platform {
class Registry;
}

void RegisterUtilsTypes(platform::Registry& registry);
