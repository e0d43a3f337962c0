/*
 * Pulls two anchors back into a distance range with a damped spring. Enabling hands the joint to
 * the physics world, and ApplySpring then turns the anchors' positions and speeds into opposite
 * forces on the bodies. It remembers the connected anchor between steps, and ResetForReuse drops
 * that memory.
 */
#include "platform/physics/SpringJoint.h"

#include <algorithm>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/World.h"
#include "platform/scene/SceneObject.h"

namespace platform {

SpringJoint::~SpringJoint() {
    if (registered_) PhysicsWorld::Main().impl().Remove(*this);
}

void SpringJoint::OnEnable() { PhysicsWorld::Main().impl().Add(*this); }

void SpringJoint::OnDisable() {
    if (registered_) PhysicsWorld::Main().impl().Remove(*this);
}

Rigidbody* SpringJoint::body() const { return gameObject().GetComponent<Rigidbody>(); }

Vector3 SpringJoint::worldAnchor() const { return transform().TransformPoint(anchor); }

Vector3 SpringJoint::worldConnectedAnchor() const {
    if (Rigidbody* other = connectedBody.get()) return other->transform().TransformPoint(connectedAnchor);
    return connectedAnchor;
}

void SpringJoint::ApplySpring(float dt) {
    Rigidbody* self = body();
    if (!self || isDestroying()) return;
    // Set once and gone since: nothing left to hold on to.
    bool connected = !(connectedBody == Ref<Rigidbody>());
    Rigidbody* other = connectedBody.get();
    if (connected && !other) return;

    // Runs before the distance is measured: right after configuring, the two anchors coincide, so
    // the joint starts without a pull.
    if (autoConfigureConnectedAnchor && (!configured_ || !(configuredFor_ == connectedBody))) {
        Vector3 here = worldAnchor();
        connectedAnchor = other ? other->transform().InverseTransformPoint(here) : here;
        configured_ = true;
        configuredFor_ = connectedBody;
    }

    Vector3 from = worldAnchor(), to = worldConnectedAnchor();
    // The connected anchor's speed is how far it went since the last step: a body moved by its
    // transform (a walking character) reports no speed of its own, and a damper reading that
    // would brake everything that moves along with it.
    Vector3 vTo = Vector3::zero();
    if (other) {
        bool sameBody = lastConnected_ == connectedBody;
        // An anchor that went 0.1 units in a 0.02 s step counts as 5 units per second. With no
        // earlier position for this body, its own velocity stands in.
        vTo = sameBody && dt > 0 ? (to - lastConnectedAnchor_) / dt : other->GetPointVelocity(to);
        lastConnected_ = connectedBody;
        // Stored before the early returns below, so the memory stays current while the spring is
        // slack.
        lastConnectedAnchor_ = to;
    }

    Vector3 line = to - from;
    float distance = line.magnitude();
    // Coinciding anchors give no direction to push along, and dividing by a zero length would
    // spoil the forces.
    if (distance < 1e-6f) return;
    Vector3 dir = line / distance;
    // A maxDistance below minDistance is raised to it: 2 and 0 hold the anchors at exactly 2.
    float lo = minDistance, hi = std::max(minDistance, maxDistance);
    // Signed: with a range of 1 to 3, distance 5 gives 2 (pull together) and 0.5 gives -0.5 (push
    // apart).
    float excess = distance > hi ? distance - hi : (distance < lo ? distance - lo : 0.0f);
    if (excess == 0.0f) return;  // inside the free range

    Vector3 vFrom = self->GetPointVelocity(from);
    // Positive while the anchors move apart, so damping then adds to the pull: spring 10, excess
    // 2, damper 0.2 and speed 5 give 20 + 1 = 21.
    float separating = Vector3::Dot(vTo - vFrom, dir);
    Vector3 pull = dir * (spring * excess + damper * separating);
    self->AddForceAtPosition(pull, from);
    if (other) other->AddForceAtPosition(-pull, to);
}

void SpringJoint::ResetForReuse() {
    configured_ = false;
    configuredFor_ = nullptr;
    lastConnected_ = nullptr;
    lastConnectedAnchor_ = {};
}

void SpringJoint::Reflect(TypeBuilder<SpringJoint>& t) {
    t.Field("connectedBody", &SpringJoint::connectedBody)
        .Field("anchor", &SpringJoint::anchor)
        .Field("connectedAnchor", &SpringJoint::connectedAnchor)
        .Field("autoConfigureConnectedAnchor", &SpringJoint::autoConfigureConnectedAnchor)
        .Field("spring", &SpringJoint::spring, Range{0, 1000000})
        .Field("damper", &SpringJoint::damper, Range{0, 1000000})
        .Field("minDistance", &SpringJoint::minDistance, Range{0, 10000})
        .Field("maxDistance", &SpringJoint::maxDistance, Range{0, 10000})
        .Field("enableCollision", &SpringJoint::enableCollision);
}

}  // namespace platform
