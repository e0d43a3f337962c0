/*
 * Turns a tween's progress into a fraction of its change, without keeping state between calls.
 * Evaluate pins both ends, then picks one formula per curve; every in-out form passes through 0.5
 * at t = 0.5, where its two halves meet. OutBounce serves the three bounce curves. PunchCurve
 * stands apart, since it leaves 0 and comes back to it.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Mathf.h"

namespace platform {
namespace {

// A ball dropped onto the end value: three bounces of shrinking height.
float OutBounce(float t) {
    // n is d squared, so the first parabola reaches 1 exactly at t = 1/d. Each later arc shifts t
    // to its own lowest point and adds that point's height, so the dips below 1 shrink from 1/4 to
    // 1/16 to 1/64 and neighbouring arcs meet at 1.
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

}  // namespace

float Evaluate(Ease ease, float t, float overshoot) {
    // The ends are pinned so that a finished tween sits exactly on its end value.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    constexpr float halfPi = Mathf::PI * 0.5f;
    const float s = overshoot;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0f - std::cos(t * halfPi);
        case Ease::OutSine: return std::sin(t * halfPi);
        case Ease::InOutSine: return -(std::cos(Mathf::PI * t) - 1.0f) * 0.5f;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2.0f - t);
        case Ease::InOutQuad: {
            if (t < 0.5f) return 2.0f * t * t;
            // u falls from 1 to 0 over the second half, which mirrors the first; the other power
            // curves do the same.
            float u = -2.0f * t + 2.0f;
            return 1.0f - u * u * 0.5f;
        }
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            float u = -2.0f * t + 2.0f;
            return 1.0f - u * u * u * 0.5f;
        }
        // This formula tends to 2^-10, about 0.001, near t = 0 and never to 0 itself; the pinned
        // ends above supply the exact values.
        case Ease::InExpo: return std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) * 0.5f
                            : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) * 0.5f;
        // Negative while t < s / (s + 1): with the default overshoot that is up to about 0.63,
        // with a low of about -0.1 near t = 0.42.
        case Ease::InBack: return (s + 1.0f) * t * t * t - s * t * t;
        case Ease::OutBack: {
            float u = t - 1.0f;
            return 1.0f + (s + 1.0f) * u * u * u + s * u * u;
        }
        case Ease::InOutBack: {
            // Each half is drawn at half height, so a larger constant is needed to keep the
            // pull-back near 0.1 with the default overshoot.
            float c = s * 1.525f;
            if (t < 0.5f) {
                float u = 2.0f * t;
                return u * u * ((c + 1.0f) * u - c) * 0.5f;
            }
            float u = 2.0f * t - 2.0f;
            return (u * u * ((c + 1.0f) * u + c) + 2.0f) * 0.5f;
        }
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: {
            float u = 1.0f - t;
            return 1.0f - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8.0f * t * t * t * t;
            float u = -2.0f * t + 2.0f;
            return 1.0f - u * u * u * u * 0.5f;
        }
        case Ease::InQuint: return t * t * t * t * t;
        case Ease::OutQuint: {
            float u = 1.0f - t;
            return 1.0f - u * u * u * u * u;
        }
        case Ease::InOutQuint: {
            if (t < 0.5f) return 16.0f * t * t * t * t * t;
            float u = -2.0f * t + 2.0f;
            return 1.0f - u * u * u * u * u * 0.5f;
        }
        // The pinned ends keep t between 0 and 1, so the root never gets a negative number.
        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: {
            float u = t - 1.0f;
            return std::sqrt(1.0f - u * u);
        }
        case Ease::InOutCirc: {
            if (t < 0.5f) {
                float u = 2.0f * t;
                return (1.0f - std::sqrt(1.0f - u * u)) * 0.5f;
            }
            float u = -2.0f * t + 2.0f;
            return (std::sqrt(1.0f - u * u) + 1.0f) * 0.5f;
        }
        case Ease::InElastic: {
            // The offset 10.75 puts the sine at -1 when t = 1, so the curve arrives at 1 on a
            // peak.
            constexpr float c = 2.0f * Mathf::PI / 3.0f;
            return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * c);
        }
        case Ease::OutElastic: {
            constexpr float c = 2.0f * Mathf::PI / 3.0f;
            return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * c) + 1.0f;
        }
        case Ease::InOutElastic: {
            constexpr float c = 2.0f * Mathf::PI / 4.5f;
            float s2 = std::sin((20.0f * t - 11.125f) * c);
            return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * s2) * 0.5f
                            : std::pow(2.0f, -20.0f * t + 10.0f) * s2 * 0.5f + 1.0f;
        }
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
    }
    // Only a value outside the enum gets here, and it is eased linearly.
    return t;
}

float PunchCurve(float t, int vibrato, float elasticity) {
    if (t <= 0.0f || t >= 1.0f) return 0.0f;
    int swings = std::max(vibrato, 0) + 1;
    float at = t * static_cast<float>(swings);
    // Rounding can lift the product to the full swing count just below t = 1; the cap keeps that
    // in the last swing.
    int k = std::min(static_cast<int>(at), swings - 1);
    float phase = at - static_cast<float>(k);
    // With vibrato 3 and elasticity 0.5, t = 0.375 is the middle of the second of four swings:
    // size 0.75, direction -0.5, result -0.375.
    float size = 1.0f - static_cast<float>(k) / static_cast<float>(swings);
    float direction = (k % 2 == 0) ? 1.0f : -Mathf::Clamp01(elasticity);
    return direction * size * std::sin(Mathf::PI * phase);
}

}  // namespace platform
