#pragma once
// A body that the physics world moves: it takes the colliders on its object and on child
// objects (down to the next Rigidbody) as its shape, is simulated in fixed steps, and writes
// its pose back to the Transform after every step. Writing the Transform by code teleports it
// before the next step (its velocity is kept). A kinematic body is not simulated: it follows
// its Transform and pushes dynamic bodies out of its way.
// Everything here may be used before the first step (on a body added this frame): velocities
// and pushes are kept and handed over when the body joins the simulation.
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/ForceMode.h"
#include "platform/physics/RigidbodyConstraints.h"
#include "platform/scene/Component.h"
#include "platform/scene/Registry.h"

namespace platform {

namespace detail {
struct BodyRecord;
class World;
}

class Rigidbody : public Component {
public:
    Rigidbody() {
        physicsRole_ = PhysicsRole::Body;
        pending_.reserve(2);  // a launch or a knock's push before the first step
    }
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void setMass(float value);  // clamped to at least 1e-4; the inertia follows
    // Linear damping per second: each step the velocity is divided by (1 + drag * dt).
    float drag() const { return drag_; }
    void setDrag(float value);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float value);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool value);
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool value);
    RigidbodyConstraints constraints() const { return constraints_; }
    void setConstraints(RigidbodyConstraints value);
    bool freezeRotation() const { return HasAll(constraints_, RigidbodyConstraints::FreezeRotation); }
    void setFreezeRotation(bool value);

    // World velocity in units per second; frozen axes read and stay 0.
    Vector3 velocity() const;
    void setVelocity(Vector3 v);
    // World angular velocity in radians per second.
    Vector3 angularVelocity() const;
    void setAngularVelocity(Vector3 w);
    // Velocity of the body at a world point (linear plus the turning part).
    Vector3 GetPointVelocity(Vector3 worldPoint) const;

    // The body's pose as the simulation has it (its Transform's pose once synced).
    Vector3 position() const;
    Quaternion rotation() const;
    // Moves the body's Transform; a kinematic body sweeps there during the next step.
    void MovePosition(Vector3 p);
    void MoveRotation(Quaternion q);

    // Pushes act on the centre (the object's origin); Force and Acceleration over the next
    // step, Impulse and VelocityChange at once. Kinematic bodies ignore pushes.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddForce(float x, float y, float z, ForceMode mode = ForceMode::Force) { AddForce({x, y, z}, mode); }
    void AddRelativeForce(Vector3 localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    // A push away from `explosionPosition`: full `explosionForce` at the centre falling off
    // linearly to 0 at `explosionRadius` (radius 0: full force everywhere; nothing beyond the
    // radius). The direction starts `upwardsModifier` below the centre, which lifts bodies.
    void AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                           float upwardsModifier = 0, ForceMode mode = ForceMode::Force);

    // Resting bodies fall asleep; pushes, velocity writes and teleports wake them.
    bool IsSleeping() const;
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

    // Pooled balloons come back at rest with the body's settings as built (the world made them
    // a new body when they left, so no sleep, contact or joint of the last life is left).
    bool Recyclable() const override { return true; }
    void ResetForReuse() override;

    static void Reflect(TypeBuilder<Rigidbody>& t);

private:
    friend class detail::World;
    void Push(Vector3 linear, Vector3 angular, ForceMode mode);
    struct PendingPush {
        Vector3 linear, angular;
        ForceMode mode;
    };

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    // Kept while the body is not (yet) simulated, handed over when it joins.
    Vector3 velocity_, angularVelocity_;
    std::vector<PendingPush> pending_;
    detail::BodyRecord* record_ = nullptr;  // set while the physics world holds this body
};

}  // namespace platform
