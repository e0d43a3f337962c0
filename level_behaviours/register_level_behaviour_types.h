#pragma once
namespace platform {
class Registry;
}

// Registers the level behaviours (contact relays, tagged feedbacks, movers, joints, magnets,
// the stick-driven mover, the slow-motion switch) and the on-screen Joystick they read.
void RegisterLevelBehaviourTypes(platform::Registry& registry);
