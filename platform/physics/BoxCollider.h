#pragma once
// A box of `size` (local units) around `center`.
#include "platform/physics/Collider.h"

namespace platform {

class BoxCollider : public Collider {
public:
    Vector3 size{1, 1, 1};

    ShapeDesc Describe() const override { return {ShapeKind::Box, size, CapsuleDirection::Y}; }
    static void Reflect(TypeBuilder<BoxCollider>& t);
};

}  // namespace platform
