#pragma once
namespace platform {
class Registry;
// Registers the physics components: Rigidbody, BoxCollider, SphereCollider, CapsuleCollider, SpringJoint.
void RegisterPhysicsTypes(Registry& registry);
}  // namespace platform
