#pragma once
// Keeps a world-space UI element above a scene object (the ball count rides above the carrier):
// after every frame's updates its transform moves to the target's position plus an offset.
#include "platform/core/Vector.h"
#include "platform/scene/Component.h"
#include "platform/scene/Registry.h"

namespace platform {

class WorldAnchor : public Component {
public:
    Ref<Transform> target;
    Vector3 offset{0, 1, 0};

    void LateUpdate() override;
    static void Reflect(TypeBuilder<WorldAnchor>& t);
};

}  // namespace platform
