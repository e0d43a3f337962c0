/*
 * Fetches its body once in Awake, then pushes it toward target every frame.
 */
#include "level_behaviours/RigidbodyFollower.h"

#include "platform/physics/Rigidbody.h"
#include "platform/scene/Transform.h"
#include "platform/scene/SceneObject.h"

void RigidbodyFollower::Awake() { rb = GetComponent<platform::Rigidbody>(); }

void RigidbodyFollower::Update() {
    const platform::Vector3 d = transform().position() - target;
    // d points away from the target, hence the minus: 2 units off at force 300 gives 600.
    rb->AddForce(-d.normalized() * (d.magnitude() * force), platform::ForceMode::Force);
}

void RigidbodyFollower::Reflect(platform::TypeBuilder<RigidbodyFollower>& t) {
    t.Field("target", &RigidbodyFollower::target).Field("force", &RigidbodyFollower::force);
}
