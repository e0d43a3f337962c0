#pragma once
namespace platform {
class Registry;
}

// Registers the enemies' and hazards' components with the names data files use.
void RegisterEnemyTypes(platform::Registry& registry);
