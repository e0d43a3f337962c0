#pragma once
namespace platform {
class Registry;
}

// Registers the game screens with the names data files use.
void RegisterScreenTypes(platform::Registry& registry);
