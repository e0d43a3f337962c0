#pragma once
namespace platform {
class Registry;
}

// Registers the framework's assets and components with the names data files use.
void RegisterFrameworkTypes(platform::Registry& registry);
