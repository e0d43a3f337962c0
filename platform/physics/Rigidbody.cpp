/*
 * Gives game code a body whose state lives in two places. While the record holds a Bullet body,
 * velocity and pose are read from that body; otherwise velocities wait in velocity_ and
 * angularVelocity_, and pushes in pending_. The property setters store their value first and then
 * have the world refresh a built body, so they work in either state. Each AddForce relative ends
 * in Push, which alone decides whether a push is dropped, queued or applied.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/detail/BulletMath.h"
#include "platform/physics/detail/World.h"
#include "platform/scene/SceneObject.h"

namespace platform {
namespace {

// Null in two cases: the component is in no world, or its record holds no Bullet body.
btRigidBody* Simulated(detail::BodyRecord* r) { return r ? r->body.get() : nullptr; }

// A mask for Vector3::Scale, 1 for a free axis and 0 for a frozen one. With FreezePositionY it is
// (1, 0, 1), so velocity (2, 5, 3) becomes (2, 0, 3).
Vector3 FreeAxes(RigidbodyConstraints c, bool linear) {
    using RC = RigidbodyConstraints;
    if (linear)
        return {HasAll(c, RC::FreezePositionX) ? 0.0f : 1.0f, HasAll(c, RC::FreezePositionY) ? 0.0f : 1.0f,
                HasAll(c, RC::FreezePositionZ) ? 0.0f : 1.0f};
    return {HasAll(c, RC::FreezeRotationX) ? 0.0f : 1.0f, HasAll(c, RC::FreezeRotationY) ? 0.0f : 1.0f,
            HasAll(c, RC::FreezeRotationZ) ? 0.0f : 1.0f};
}

}  // namespace

Rigidbody::~Rigidbody() {
    if (record_) record_->world->Remove(*this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Main().impl().Add(*this); }

// The settings came back through their setters (out of the world while pooled: no body to
// refresh); what the last life left in motion goes.
void Rigidbody::ResetForReuse() {
    velocity_ = {};
    angularVelocity_ = {};
    pending_.clear();
}

void Rigidbody::OnDisable() {
    if (record_) record_->world->Remove(*this);
}

void Rigidbody::setMass(float value) {
    // Bullet treats a body of mass 0 as static, so mass is kept above zero.
    mass_ = std::max(value, 1e-4f);
    if (Simulated(record_)) record_->world->ApplyMass(*record_);
}

void Rigidbody::setDrag(float value) {
    drag_ = std::max(value, 0.0f);
    if (Simulated(record_)) record_->world->RefreshBodyType(*record_);
}

void Rigidbody::setAngularDrag(float value) {
    angularDrag_ = std::max(value, 0.0f);
    if (Simulated(record_)) record_->world->RefreshBodyType(*record_);
}

void Rigidbody::setUseGravity(bool value) {
    useGravity_ = value;
    if (Simulated(record_)) record_->world->RefreshBodyType(*record_);
}

void Rigidbody::setIsKinematic(bool value) {
    if (isKinematic_ == value) return;
    isKinematic_ = value;
    if (Simulated(record_)) record_->world->RefreshBodyType(*record_);
}

void Rigidbody::setConstraints(RigidbodyConstraints value) {
    constraints_ = value;
    // The stored velocities lose their frozen axes at once, and unfreezing later does not bring
    // them back.
    velocity_ = Vector3::Scale(velocity_, FreeAxes(value, true));
    angularVelocity_ = Vector3::Scale(angularVelocity_, FreeAxes(value, false));
    if (Simulated(record_)) record_->world->RefreshBodyType(*record_);
}

void Rigidbody::setFreezeRotation(bool value) {
    // Clearing takes out the whole FreezeRotation set, including bits set singly through
    // setConstraints; other constraints keep their state.
    setConstraints(value ? constraints_ | RigidbodyConstraints::FreezeRotation
                         : constraints_ & ~RigidbodyConstraints::FreezeRotation);
}

Vector3 Rigidbody::velocity() const {
    if (btRigidBody* b = Simulated(record_)) return detail::FromBt(b->getLinearVelocity());
    return velocity_;
}

void Rigidbody::setVelocity(Vector3 v) {
    v = Vector3::Scale(v, FreeAxes(constraints_, true));
    if (btRigidBody* b = Simulated(record_)) {
        b->setLinearVelocity(detail::ToBt(v));
        // Bullet does not move a sleeping body, and setting a velocity does not wake it.
        b->activate(true);
        return;
    }
    velocity_ = v;
    // Written after those pushes: they would have been overwritten too.
    std::erase_if(pending_, [](const PendingPush& p) {
        // Force and Acceleration pushes stay queued, as they act over the coming step. An impulse
        // queued after this call is kept too.
        return p.mode == ForceMode::Impulse || p.mode == ForceMode::VelocityChange;
    });
}

Vector3 Rigidbody::angularVelocity() const {
    if (btRigidBody* b = Simulated(record_)) return detail::FromBt(b->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::setAngularVelocity(Vector3 w) {
    w = Vector3::Scale(w, FreeAxes(constraints_, false));
    if (btRigidBody* b = Simulated(record_)) {
        b->setAngularVelocity(detail::ToBt(w));
        b->activate(true);
        return;
    }
    angularVelocity_ = w;
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    // Spin adds the cross product of angular velocity and arm: a body turning at (0, 2, 0) moves a
    // point 1 along x from its position at (0, 0, -2).
    return velocity() + Vector3::Cross(angularVelocity(), worldPoint - position());
}

Vector3 Rigidbody::position() const {
    if (btRigidBody* b = Simulated(record_)) return detail::FromBt(b->getWorldTransform().getOrigin());
    return transform().position();
}

Quaternion Rigidbody::rotation() const {
    if (btRigidBody* b = Simulated(record_)) return detail::FromBt(b->getWorldTransform().getRotation());
    return transform().rotation();
}

// Both calls write the Transform, not the Bullet body. The world takes the pose over when it next
// syncs, and until then position() and rotation() of a built body still give the old one.
void Rigidbody::MovePosition(Vector3 p) { transform().setPosition(p); }
void Rigidbody::MoveRotation(Quaternion q) { transform().setRotation(q); }

void Rigidbody::AddForce(Vector3 force, ForceMode mode) { Push(force, {}, mode); }

// Push takes world vectors, so the local force is turned by the body's rotation first.
void Rigidbody::AddRelativeForce(Vector3 localForce, ForceMode mode) { Push(rotation() * localForce, {}, mode); }

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
    // Arm cross force: an arm of (1, 0, 0) and a force of (0, 10, 0) give a torque of (0, 0, 10).
    // A force at the body's position gives none.
    Push(force, Vector3::Cross(worldPoint - position(), force), mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) { Push({}, torque, mode); }

void Rigidbody::AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
    Vector3 at = position();
    float distance = Vector3::Distance(at, explosionPosition);
    float strength = explosionForce;
    if (explosionRadius > 0) {
        // Strength falls linearly to nothing at the radius: force 100, radius 10 and distance 4
        // give 60. A radius of 0 or less skips this block, so the full force acts at any distance.
        if (distance >= explosionRadius) return;
        strength *= 1.0f - distance / explosionRadius;
    }
    // The modifier lowers the centre for the direction only; the strength above used the real
    // distance. A body 2 to the side with a modifier of 2 is pushed up at 45 degrees.
    Vector3 dir = (at - (explosionPosition - Vector3::up() * upwardsModifier)).normalized();
    // A body exactly at the lowered centre has no direction away from it, so it goes straight up.
    if (dir == Vector3::zero()) dir = Vector3::up();
    AddForce(dir * strength, mode);
}

void Rigidbody::Push(Vector3 linear, Vector3 angular, ForceMode mode) {
    // A dormant body waits as it was: nothing gathers on it to burst out when it wakes.
    if (isKinematic_ || dormant()) return;
    btRigidBody* b = Simulated(record_);
    if (!b) {
        // Kept unconverted with its mode, which setVelocity checks to drop the pushes it
        // overrides.
        pending_.push_back({linear, angular, mode});
        return;
    }
    btVector3 f = detail::ToBt(linear), t = detail::ToBt(angular);
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(f);
            b->applyTorque(t);
            break;
        case ForceMode::Acceleration: {
            // Bullet divides force by mass when it steps, so multiplying here cancels the mass
            // out.
            b->applyCentralForce(f * mass_);
            // Torque = world inertia * angular acceleration, axis by axis in the body's frame.
            const btMatrix3x3& basis = b->getWorldTransform().getBasis();
            btVector3 local = basis.transpose() * t, inv = b->getInvInertiaDiagLocal();
            // An inverse inertia of 0 marks an axis that cannot turn; it gets no torque instead of
            // a division by zero. An inverse of 0.5 and a wanted acceleration of 3 give a torque
            // of 6.
            for (int i = 0; i < 3; ++i) local[i] = inv[i] != 0 ? local[i] / inv[i] : 0;
            b->applyTorque(basis * local);
            break;
        }
        case ForceMode::Impulse:
            b->applyCentralImpulse(f);
            b->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            // Bullet's impulse calls apply the linear and angular factors themselves, but setting
            // a velocity does not, so they are multiplied in here to keep an axis with factor 0
            // still.
            b->setLinearVelocity(b->getLinearVelocity() + f * b->getLinearFactor());
            b->setAngularVelocity(b->getAngularVelocity() + t * b->getAngularFactor());
            break;
    }
    b->activate(true);
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* b = Simulated(record_);
    // Only full sleep counts: a body about to fall asleep, or one with no Bullet body, reports
    // false.
    return b && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = Simulated(record_)) b->activate(true);
}

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
    // Bound through the setters, so a loaded value gets the same clamping and body refresh as one
    // set by code: a mass of 0 fits the Range, then setMass raises it to 0.0001.
    t.Property("mass", &Rigidbody::mass, &Rigidbody::setMass, Range{0, 100000})
        .Property("drag", &Rigidbody::drag, &Rigidbody::setDrag, Range{0, 10000})
        .Property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::setAngularDrag, Range{0, 10000})
        .Property("useGravity", &Rigidbody::useGravity, &Rigidbody::setUseGravity)
        .Property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::setIsKinematic)
        .Property("constraints", &Rigidbody::constraints, &Rigidbody::setConstraints);
}

}  // namespace platform
