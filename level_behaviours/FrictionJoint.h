#pragma once
// Damps its own rigid body: every physics step both velocities lose the fraction `Friction`
// (per step, not per second: 0 keeps them, 1 stops the body every step).
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Registry.h"

namespace platform {
class Rigidbody;
}

namespace Code::Utils {

class FrictionJoint : public platform::Component {
public:
    float Friction = 0;

    // Takes the rigid body of its own object.
    void Awake() override;
    // Every physics step: velocity and angular velocity times (1 - Friction).
    void FixedUpdate() override;
    // Dormant, it rests: it acts only on its body, which waits meanwhile.
    Dormancy dormancy() const override { return Dormancy::Rests; }

    static void Reflect(platform::TypeBuilder<FrictionJoint>& t);

protected:
    platform::Ref<platform::Rigidbody> Rigidbody;
};

}  // namespace Code::Utils
