#pragma once
// Pulls its own rigid body toward a fixed world point with a force that grows linearly with the
// distance (a spring without damping), once per rendered frame.
#include "platform/core/Vector.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Registry.h"

namespace platform {
class Rigidbody;
}

class RigidbodyFollower : public platform::Component {
public:
    platform::Vector3 target{};  // world point
    float force = 300;           // force per unit of distance

    // Takes the rigid body of its own object.
    void Awake() override;
    // Every frame: a force of `force` times (target - position), in force mode Force.
    void Update() override;

    static void Reflect(platform::TypeBuilder<RigidbodyFollower>& t);

private:
    platform::Ref<platform::Rigidbody> rb;
};
