#pragma once
// An axis-aligned rectangle (min corner bottom left, y up).
#include "platform/core/Vector.h"

namespace platform {

struct Rect {
    Vector2 min, max;

    constexpr Vector2 size() const { return max - min; }
    constexpr Vector2 center() const { return (min + max) * 0.5f; }
    // Edges count as inside.
    constexpr bool Contains(Vector2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace platform
