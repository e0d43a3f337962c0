#pragma once
// A magnet placed in a level: every rendered frame it pulls the rigid bodies of colliders on its
// layers within `radius` toward its own position (see the grab helper ::Magnet for the law). The
// default empty layer mask pulls nothing.
#include "platform/core/Vector.h"
#include "platform/physics/ForceMode.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/Component.h"
#include "platform/scene/Registry.h"

namespace Code::Utils {

class Magnet : public platform::Component {
public:
    platform::ForceMode forceMode = platform::ForceMode::Force;
    platform::LayerMask layerMask;  // empty
    float radius = 2;
    float force = 2;  // force per unit of distance

    // One pull toward `position` with this magnet's mode, mask, radius and force.
    void Grab(platform::Vector3 position);
    // Every frame: Grab(own world position).
    void Update() override;
    // Dormant, it rests: its piece dozes off only while no moving body is within its radius
    // (dormant ones are out of the simulation), where a pull would find nothing to pull.
    Dormancy dormancy() const override { return Dormancy::Rests; }
    float dormantReach() const override { return radius; }

    static void Reflect(platform::TypeBuilder<Magnet>& t);
};

}  // namespace Code::Utils
