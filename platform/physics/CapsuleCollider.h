#pragma once
// A capsule along one local axis: `height` is the whole length, end caps included (never less
// than 2 * radius); the radius scales with the larger of the other two axes' world scale.
#include "platform/physics/Collider.h"

namespace platform {

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    CapsuleDirection direction = CapsuleDirection::Y;

    ShapeDesc Describe() const override { return {ShapeKind::Capsule, {radius, height, 0}, direction}; }
    static void Reflect(TypeBuilder<CapsuleCollider>& t);
};

}  // namespace platform
