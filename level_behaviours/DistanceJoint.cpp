/*
 * A rod constraint worked by hand: each physics step first corrects the body's position along the
 * rod, then replaces its velocity, both with the direction measured before the correction. Start
 * and FixedUpdate rely on the body that Awake fetched.
 */
#include "level_behaviours/DistanceJoint.h"

#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"

namespace Code::Utils {

using platform::Vector3;

void DistanceJoint::Awake() { Rigidbody = GetComponent<platform::Rigidbody>(); }

void DistanceJoint::Start() {
    if (DetermineDistanceOnStart && ConnectedRigidbody)
        Distance = Vector3::Distance(Rigidbody->transform().position(), ConnectedRigidbody->position());
}

void DistanceJoint::FixedUpdate() {
    if (!ConnectedRigidbody) return;
    // The body's Transform is where the coming step starts from (code may have moved it).
    platform::Transform& body = Rigidbody->transform();
    const Vector3 c = body.position() - ConnectedRigidbody->position();
    const Vector3 along = c.normalized();  // zero when the body sits on the point
    // With Distance 2 and the body 3 away the factor is 2 - 3 = -1, which moves it one unit toward
    // the point.
    body.setPosition(body.position() + along * (Distance - c.magnitude()));

    const Vector3 w = Rigidbody->velocity() + platform::Physics::gravity() * Spring;
    const Vector3 across = w - along * Vector3::Dot(w, along);
    // Dividing keeps the sign for any Damper from 0 up: Damper 5 and a 0.02 s step divide by 1.1.
    Rigidbody->setVelocity(across / (1 + Damper * platform::Time::fixedDeltaTime()));
}

void DistanceJoint::Reflect(platform::TypeBuilder<DistanceJoint>& t) {
    t.Field("ConnectedRigidbody", &DistanceJoint::ConnectedRigidbody)
        .Field("DetermineDistanceOnStart", &DistanceJoint::DetermineDistanceOnStart)
        .Field("Distance", &DistanceJoint::Distance)
        .Field("Spring", &DistanceJoint::Spring)
        .Field("Damper", &DistanceJoint::Damper);
}

}  // namespace Code::Utils
