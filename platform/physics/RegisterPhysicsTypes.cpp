/*
 * Binds the physics components, layer rules included, to string names in the caller's registry.
 */
#include "platform/physics/RegisterPhysicsTypes.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/LayerCollisionSettings.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/SpringJoint.h"
#include "platform/scene/Registry.h"

namespace platform {

void RegisterPhysicsTypes(Registry& registry) {
    registry.AddComponent<Rigidbody>("Rigidbody");
    // Only the concrete shapes are registered; Collider itself is abstract, as Describe is pure
    // virtual, and could not be created by name.
    registry.AddComponent<BoxCollider>("BoxCollider");
    registry.AddComponent<SphereCollider>("SphereCollider");
    registry.AddComponent<CapsuleCollider>("CapsuleCollider");
    registry.AddComponent<SpringJoint>("SpringJoint");
    registry.AddComponent<LayerCollisionSettings>("LayerCollisionSettings");
}

}  // namespace platform
