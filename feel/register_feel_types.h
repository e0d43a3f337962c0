#pragma once
namespace platform {
class Registry;
}
// Registers the game's sound and charge-cue components.
void RegisterFeelTypes(platform::Registry& registry);
