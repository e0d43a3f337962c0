#pragma once
// World-wide physics settings readable without a physics world.
#include "platform/core/Vector.h"

namespace platform {

class PhysicsSettings {
public:
    static Vector3 gravity() { return gravity_; }
    static void setGravity(Vector3 g) { gravity_ = g; }

private:
    static inline Vector3 gravity_{0, -9.81f, 0};
};

}  // namespace platform
