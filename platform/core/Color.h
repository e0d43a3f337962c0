/*
 * Holds a colour as four floats, opaque white by default, and blends or compares such colours. The
 * constructor stores channels as given, without clamping.
 */
#pragma once
// RGBA colour, each channel 0..1.
#include <ostream>

#include "platform/core/Mathf.h"

namespace platform {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    // Inline: particles blend a colour per particle per frame.
    static Color Lerp(Color x, Color y, float t) {
        // Holding t to 0..1 keeps the blend between its ends: from 0.2 to 0.6, 0.5 gives 0.4 and 3
        // gives 0.6.
        t = Mathf::Clamp01(t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr bool operator==(const Color&) const = default;
};

std::ostream& operator<<(std::ostream& os, Color c);

}  // namespace platform
