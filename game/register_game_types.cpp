#include "game/register_game_types.h"

#include "platform/scene/Registry.h"

void RegisterGameTypes(platform::Registry& registry) {}
