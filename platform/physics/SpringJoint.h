#pragma once
// Ties the Rigidbody on its own object to `connectedBody` (or to a fixed world point when no
// body is connected) with a spring: while the distance between the two anchors lies within
// [minDistance, maxDistance] nothing pulls; outside it the spring pulls it back into the range
// with `spring` * excess, and `damper` brakes the anchors' speed along the line (the connected
// anchor's speed is its motion since the last step, so a body moved by code counts as moving). Applied as
// forces before every step, so `spring` and `damper` may be changed at any moment. Destroying
// or disabling the component frees the body. The two bodies don't collide unless `enableCollision`.
#include "platform/core/Vector.h"
#include "platform/scene/Component.h"
#include "platform/scene/Registry.h"

namespace platform {

class Rigidbody;
namespace detail {
class World;
}

class SpringJoint : public Component {
public:
    // The other body; empty: the joint holds to the world point `connectedAnchor`.
    Ref<Rigidbody> connectedBody;
    // Attachment point in this object's local space.
    Vector3 anchor;
    // Attachment point in the connected body's local space (world space with no body).
    Vector3 connectedAnchor;
    // Sets `connectedAnchor` to where `anchor` is when the joint first acts and whenever
    // `connectedBody` changes, so the spring holds the pose the two had then.
    bool autoConfigureConnectedAnchor = true;
    float spring = 10.0f;   // force per unit of distance outside the range
    float damper = 0.2f;    // force per unit of speed along the line
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    bool enableCollision = false;

    // The body this joint moves (the Rigidbody on the same object), or nullptr.
    Rigidbody* body() const;
    // The world positions of both anchors now.
    Vector3 worldAnchor() const;
    Vector3 worldConnectedAnchor() const;

    void OnEnable() override;
    void OnDisable() override;
    ~SpringJoint() override;

    // A balloon's rope joint comes back with it: settings as built, connected to nothing.
    bool Recyclable() const override { return true; }
    void ResetForReuse() override;

    static void Reflect(TypeBuilder<SpringJoint>& t);

private:
    friend class detail::World;
    // Called by the world before every step of `dt` seconds.
    void ApplySpring(float dt);
    bool registered_ = false;
    bool configured_ = false;
    Ref<Rigidbody> configuredFor_;
    Ref<Rigidbody> lastConnected_;   // the body whose anchor position is remembered below
    Vector3 lastConnectedAnchor_;    // the connected anchor's world position at the last step
};

}  // namespace platform
