/*
 * Scales both velocities by one shared factor, so the loss compounds from step to step: with
 * Friction 0.1 a speed of 10 becomes 9, then 8.1.
 */
#include "level_behaviours/FrictionJoint.h"

#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"

namespace Code::Utils {

void FrictionJoint::Awake() { Rigidbody = GetComponent<platform::Rigidbody>(); }

void FrictionJoint::FixedUpdate() {
    const float keep = 1 - Friction;
    Rigidbody->setVelocity(Rigidbody->velocity() * keep);
    Rigidbody->setAngularVelocity(Rigidbody->angularVelocity() * keep);
}

void FrictionJoint::Reflect(platform::TypeBuilder<FrictionJoint>& t) { t.Field("Friction", &FrictionJoint::Friction); }

}  // namespace Code::Utils
