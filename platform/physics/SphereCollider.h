#pragma once
// A sphere of `radius` around `center`; the radius scales with the largest axis of the object's
// world scale. Spheres get rolling friction so that balls come to rest.
#include "platform/physics/Collider.h"

namespace platform {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    ShapeDesc Describe() const override { return {ShapeKind::Sphere, {radius, 0, 0}, CapsuleDirection::Y}; }
    // Balloons and enemy balls come from pools.
    bool Recyclable() const override { return true; }
    static void Reflect(TypeBuilder<SphereCollider>& t);
};

}  // namespace platform
