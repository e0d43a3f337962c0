#pragma once
namespace platform {
class Registry;
}

// Registers the player's components (controller, walking, ball, rope) with the names data files use.
void RegisterPlayerTypes(platform::Registry& registry);
