/*
 * Hands two component types to the registry, each under its class name without the namespace.
 */
#include "feel/register_feel_types.h"

#include "feel/ChargeCue.h"
#include "feel/GameSounds.h"
#include "platform/scene/Registry.h"

void RegisterFeelTypes(platform::Registry& registry) {
    registry.AddComponent<Code::GameSounds>("GameSounds");
    registry.AddComponent<Code::ChargeCue>("ChargeCue");
}
