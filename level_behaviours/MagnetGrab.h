#pragma once
// The grab helper: one pull of every rigid body in a sphere toward its centre, with a force that
// grows linearly with the distance (strength times (centre - body position)). Only colliders
// whose own object carries the rigid body count (a collider of a compound child is skipped);
// a body with two such colliders in the sphere is pulled, and listed, twice.
#include <vector>

#include "platform/core/Vector.h"
#include "platform/physics/ForceMode.h"
#include "platform/physics/LayerMask.h"

namespace platform {
class Rigidbody;
}

class Magnet {
public:
    platform::ForceMode forceMode = platform::ForceMode::Force;

    // Pulls the bodies of colliders on any layer.
    void Grab(platform::Vector3 position, float radius, float grabForce) const;
    // Pulls the bodies of colliders on the layers of `layerMask`.
    void Grab(platform::Vector3 position, float radius, float grabForce, platform::LayerMask layerMask) const;
    // As the first form; `bodies` becomes the bodies pulled, in query order (valid this frame).
    void Grab(platform::Vector3 position, float radius, float grabForce, std::vector<platform::Rigidbody*>& bodies) const;
    // As the second form; `bodies` becomes the bodies pulled, in query order (valid this frame).
    void Grab(platform::Vector3 position, float radius, float grabForce, platform::LayerMask layerMask,
              std::vector<platform::Rigidbody*>& bodies) const;
};
