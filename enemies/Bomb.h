#pragma once
// The explosion law on its own: pushes the rigid bodies around a point away with an impulse.
// Kinematic bodies are left as they are (they ignore pushes); see BombBehaviour for a bomb that
// sets them loose first.
#include <vector>

#include "platform/core/Vector.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/Object.h"

namespace platform {
class Rigidbody;
}

namespace Code {

class Bomb {
public:
    // Pushes the body of every collider within `radius` of `position` whose own object carries
    // the body, once per such collider (a body with two colliders there is pushed twice).
    static void Explode(platform::Vector3 position, float radius, float explosionForce, float upwardsModifier);
    // The same, for colliders on the layers in `layerMask` only.
    static void Explode(platform::Vector3 position, float radius, float explosionForce, float upwardsModifier,
                        platform::LayerMask layerMask);
    // The same on all layers, and `bodies` lists every push in order (empty when none).
    static void Explode(platform::Vector3 position, float radius, float explosionForce, float upwardsModifier,
                        std::vector<platform::Ref<platform::Rigidbody>>& bodies);
    // The same on the layers in `layerMask`, listing every push in `bodies`.
    static void Explode(platform::Vector3 position, float radius, float explosionForce, float upwardsModifier,
                        platform::LayerMask layerMask, std::vector<platform::Ref<platform::Rigidbody>>& bodies);
};

}  // namespace Code
