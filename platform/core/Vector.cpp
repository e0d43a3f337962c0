/*
 * Holds the vector functions that need Mathf, and the stream output.
 */
#include "platform/core/Vector.h"

#include <algorithm>

#include "platform/core/Mathf.h"

namespace platform {

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) { t = Mathf::Clamp01(t); return a + (b - a) * t; }

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 d = target - current;
    float m = d.magnitude();
    // Also keeps the division below from a zero length when maxDelta is negative. From (0, 0, 0)
    // to (3, 4, 0) with maxDelta 1, the length is 5 and the result (0.6, 0.8, 0).
    if (m <= maxDelta || m == 0.0f) return target;
    return current + d / m * maxDelta;
}


// Each axis is its own spring, so an overshoot on one is stopped without touching the others.
Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime) {
    return {Mathf::SmoothDamp(current.x, target.x, velocity.x, smoothTime, deltaTime),
            Mathf::SmoothDamp(current.y, target.y, velocity.y, smoothTime, deltaTime),
            Mathf::SmoothDamp(current.z, target.z, velocity.z, smoothTime, deltaTime)};
}

std::ostream& operator<<(std::ostream& os, Vector2 v) { return os << '(' << v.x << ", " << v.y << ')'; }
std::ostream& operator<<(std::ostream& os, Vector3 v) {
    return os << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

}  // namespace platform
