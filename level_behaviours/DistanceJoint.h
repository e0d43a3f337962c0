#pragma once
// Hangs its own rigid body on a rigid rod from a point (a transform): every physics step the body
// is put back at `Distance` from the point and loses the part of its velocity along the rod, so it
// can only swing. `Spring` adds that many gravities per step; `Damper` slows the swing.
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Transform.h"

namespace platform {
class Rigidbody;
}

namespace Code::Utils {

class DistanceJoint : public platform::Component {
public:
    platform::Ref<platform::Transform> ConnectedRigidbody;  // the point it hangs from (a transform)
    bool DetermineDistanceOnStart = true;  // take the distance at the first frame
    float Distance = 0;
    float Spring = 0.1f;  // gravities added to the velocity per step (not scaled by time)
    float Damper = 5;     // per second

    // Takes the rigid body of its own object.
    void Awake() override;
    // First frame: measures Distance when asked and connected.
    void Start() override;
    // Every physics step while connected to a live point: position and velocity as above.
    void FixedUpdate() override;
    // Dormant, it rests: it acts only on its body, which waits meanwhile.
    Dormancy dormancy() const override { return Dormancy::Rests; }

    static void Reflect(platform::TypeBuilder<DistanceJoint>& t);

protected:
    platform::Ref<platform::Rigidbody> Rigidbody;
};

}  // namespace Code::Utils
