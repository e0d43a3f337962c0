#pragma once
// Ballistic launch solver: the start velocity that lifts a body to a chosen apex above its start
// and brings it down on a target under the physics world's gravity alone.
#include "platform/core/Vector.h"
#include "platform/scene/Transform.h"

namespace _Game::Code::Utils {

class Launch {
public:
    // Result of a solve, returned by value and never changed afterwards.
    struct LaunchData {
        LaunchData(platform::Vector3 initialVelocity, float timeToTarget)
            : initialVelocity(initialVelocity), timeToTarget(timeToTarget) {}
        const platform::Vector3 initialVelocity;  // world-space velocity at the start point
        const float timeToTarget;                 // seconds from the start point to the target
    };

    // Reads both world positions and the gravity's vertical component fresh on every call; no side
    // effects. Meant for downward gravity and a positive `curveHight` (apex height above the start);
    // outside that the square roots give not-a-number components. A target above the apex gets a
    // zero descent time: the body reaches its horizontal position at the apex, below the target.
    static LaunchData CalculateLaunchData(const platform::Transform& target, const platform::Transform& startPoint,
                                          float curveHight);
    // The same solve between two world points.
    static LaunchData CalculateLaunchData(platform::Vector3 target, platform::Vector3 startPoint, float curveHight);
};

}  // namespace _Game::Code::Utils
