#pragma once
// Measures how fast a transform moves: call Update() once per step and read Motion and speed.
// A plain helper, not a component; the walking character and the motion-driven rotator use it.
#include "platform/core/Vector.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

namespace Mirel::Utils {

class VelocityUtil {
public:
    // Watches `transform`; the first measurement starts from the world origin.
    explicit VelocityUtil(platform::Transform& transform) : _transform(&transform) {}

    // Motion = change of world position since the last call / Time::deltaTime(); speed = its length.
    // A step without time (delta 0) measures nothing and leaves every value as it was.
    // Throws platform::MissingReferenceError once the watched transform is destroyed.
    void Update();

    // The velocity measured by the last Update, in world units per second.
    platform::Vector3 Motion() const { return motion; }

    float speed = 0;  // length of Motion

private:
    platform::Ref<platform::Transform> _transform;
    platform::Vector3 lastPosition{};
    platform::Vector3 motion{};
};

}  // namespace Mirel::Utils
