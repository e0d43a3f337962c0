/*
 * Enters the level behaviour components in the scene registry, each under a text name equal to its
 * class name without the namespace. A new behaviour needs its header included and a line in the
 * function.
 */
#include "level_behaviours/register_level_behaviour_types.h"

#include "level_behaviours/CollisionFeedback.h"
#include "level_behaviours/CollisionTrigger.h"
#include "level_behaviours/DistanceJoint.h"
#include "level_behaviours/ForwardMotion.h"
#include "level_behaviours/FrictionJoint.h"
#include "level_behaviours/JoystickController.h"
#include "level_behaviours/Magnet.h"
#include "level_behaviours/MirelFeel.h"
#include "level_behaviours/Mover.h"
#include "level_behaviours/PlayArea.h"
#include "level_behaviours/RigidbodyFollower.h"
#include "level_behaviours/Rotate.h"
#include "level_behaviours/RotateBymotion.h"
#include "level_behaviours/SlowmoToggler.h"
#include "level_behaviours/TriggerFeedback.h"
#include "platform/scene/Registry.h"

// CollisionEvents and MirelFeedbacks are plain records read inside their components; the grab
// helper ::Magnet is a plain class; neither needs an entry.
void RegisterLevelBehaviourTypes(platform::Registry& registry) {
    // The template argument picks the class and the string is the name it is registered under; the
    // two are separate, so renaming a class does not change its registered name.
    registry.AddComponent<Code::Utils::CollisionTrigger>("CollisionTrigger");
    registry.AddComponent<Code::Utils::MirelFeel>("MirelFeel");
    registry.AddComponent<Code::Utils::CollisionFeedback>("CollisionFeedback");
    registry.AddComponent<Code::Utils::TriggerFeedback>("TriggerFeedback");
    registry.AddComponent<Code::Utils::Mover>("Mover");
    registry.AddComponent<Code::Utils::ForwardMotion>("ForwardMotion");
    // Rotate is declared in the global namespace, unlike the entries around it.
    registry.AddComponent<Rotate>("Rotate");
    registry.AddComponent<Code::Utils::PlayArea>("PlayArea");
    registry.AddComponent<Code::Utils::RotateBymotion>("RotateBymotion");
    registry.AddComponent<RigidbodyFollower>("RigidbodyFollower");
    registry.AddComponent<Code::Utils::DistanceJoint>("DistanceJoint");
    registry.AddComponent<Code::Utils::FrictionJoint>("FrictionJoint");
    // Fully qualified, because a plain Magnet here would mean the global grab helper instead of
    // the component.
    registry.AddComponent<Code::Utils::Magnet>("Magnet");
    registry.AddComponent<Code::Utils::JoystickController>("JoystickController");
    registry.AddComponent<Code::Utils::SlowmoToggler>("SlowmoToggler");
}
