/*
 * Enters seven component types in the registry, each under its class name without the namespace.
 */
#include "player/register_player_types.h"

#include "platform/scene/Registry.h"
#include "player/Ball.h"
#include "player/DirectionArrow.h"
#include "player/MirelRope.h"
#include "player/PlayerController.h"
#include "player/RigidbodyMover.h"
#include "player/Rope.h"
#include "player/RopeController.h"

// VelocityUtil (utils/) is a plain helper and needs no entry.
void RegisterPlayerTypes(platform::Registry& registry) {
    // These strings are separate from the C++ names: renaming a class does not change its string,
    // which must keep matching the names in data files.
    registry.AddComponent<Code::PlayerController>("PlayerController");
    registry.AddComponent<Code::RigidbodyMover>("RigidbodyMover");
    registry.AddComponent<Code::Ball>("Ball");
    registry.AddComponent<Code::RopeController>("RopeController");
    registry.AddComponent<Code::MirelRope>("MirelRope");
    registry.AddComponent<Code::Rope>("Rope");
    registry.AddComponent<Code::DirectionArrow>("DirectionArrow");
}
