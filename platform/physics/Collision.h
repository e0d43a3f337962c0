#pragma once
// What a collision moment tells each party about the other one.
#include <vector>

#include "platform/core/Vector.h"
#include "platform/scene/Object.h"

namespace platform {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

struct ContactPoint {
    Vector3 point;            // world position, halfway between the two surfaces
    Vector3 normal;           // world direction from the other party toward this one
    float separation = 0;     // distance between the surfaces (negative: overlapping)
};

// Passed to OnCollisionEnter/Exit; built for one party, so `collider` is always the other one.
struct Collision {
    Ref<Collider> collider;       // the other party's collider
    Ref<Rigidbody> rigidbody;     // the body the other collider moves with (empty: static)
    Ref<Collider> thisCollider;   // the receiving party's own collider (tells compound children apart)
    std::vector<ContactPoint> contacts;  // empty on exit
    Vector3 relativeVelocity;     // the other party's velocity minus this party's, before the step
    Vector3 impulse;              // total impulse the solver applied to this party (toward it)

    // The other collider's scene object and transform (the collider is alive during the moment).
    SceneObject& gameObject() const;
    Transform& transform() const;
    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts.at(index); }
};

}  // namespace platform
