/*
 * Stateless float helpers on which the vector, quaternion and matrix code builds; SmoothDamp alone
 * writes back to an argument, its velocity.
 */
#pragma once
// Scalar helpers with the engine's float semantics.
#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // The smallest positive float, not the rounding step at 1.0, so it is far too small as a
    // general tolerance.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // Expects lo <= hi. A NaN fails both tests and comes back unchanged.
    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    static float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
    static bool Approximately(float a, float b) {
        // The tolerance grows with the values: about 0.001 at 1000. The Epsilon floor lets 0 equal
        // 0 under the strict comparison.
        return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8);
    }
    static float MoveTowards(float current, float target, float maxDelta) {
        // Returns the target itself, so callers may test for arrival with ==.
        if (std::fabs(target - current) <= maxDelta) return target;
        return current + (target > current ? maxDelta : -maxDelta);
    }
    // Critically damped spring toward target (the engine's SmoothDamp).
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                            float maxSpeed = Infinity);
};

}  // namespace platform
