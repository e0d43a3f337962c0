/*
 * Solves a launch as two vertical legs, up to the apex and down to the target, whose summed time
 * sets the horizontal speed.
 */
#include "utils/Launch.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsSettings.h"

namespace _Game::Code::Utils {

using platform::Vector3;

Launch::LaunchData Launch::CalculateLaunchData(const platform::Transform& target, const platform::Transform& startPoint,
                                               float curveHight) {
    return CalculateLaunchData(target.position(), startPoint.position(), curveHight);
}

Launch::LaunchData Launch::CalculateLaunchData(Vector3 p, Vector3 s, float curveHight) {
    const float g = platform::PhysicsSettings::gravity().y;
    const float h = curveHight;

    const float dy = p.y - s.y;
    const Vector3 horizontal{p.x - s.x, 0, p.z - s.z};

    // Falling from the apex down to the target; a target above the apex leaves nothing to fall.
    const float descent = std::max((dy - h) / g, 0.0f);
    const float timeUp = std::sqrt(-2 * h / g);
    const float timeDown = std::sqrt(2 * descent);
    // With g = -10, h = 5 and dy = 0 this is 1 s up plus 1 s down, so a target 6 units away needs
    // 3 units/s sideways and 10 units/s upwards.
    const float flightTime = timeUp + timeDown;

    const float riseSpeed = std::sqrt(-2 * g * h);
    const float gravitySign = g >= 0 ? 1.0f : -1.0f;  // zero counts as positive
    // Under downward gravity the sign is -1, so subtracting the term makes the rise speed point
    // up.
    const Vector3 velocity = horizontal / flightTime - Vector3::up() * riseSpeed * gravitySign;
    return {velocity, flightTime};
}

}  // namespace _Game::Code::Utils
