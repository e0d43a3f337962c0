#pragma once
// Copies of vectors with one component replaced, nearest points on axes and lines, directions
// between points, quaternion power/exponential/magnitude/scaling and the index of a first match.
// Every operation returns a new value and leaves its arguments unchanged.
#include <functional>
#include <ranges>
#include <stdexcept>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector.h"

namespace Mirel::Utils {

struct VectorExtensionMethods {
    using Vector2 = platform::Vector2;
    using Vector3 = platform::Vector3;
    using Quaternion = platform::Quaternion;

    // (v.x, v.y).
    static constexpr Vector2 xy(Vector3 v) { return {v.x, v.y}; }

    // `v` with one component replaced. Plain arithmetic: these run every frame.
    static constexpr Vector3 WithX(Vector3 v, float x) { return {x, v.y, v.z}; }
    static constexpr Vector3 WithY(Vector3 v, float y) { return {v.x, y, v.z}; }
    static constexpr Vector3 WithZ(Vector3 v, float z) { return {v.x, v.y, z}; }
    static constexpr Vector2 WithX(Vector2 v, float x) { return {x, v.y}; }
    static constexpr Vector2 WithY(Vector2 v, float y) { return {v.x, y}; }
    // (v.x, v.y, z): a 2-vector lifted into 3D.
    static constexpr Vector3 WithZ(Vector2 v, float z) { return {v.x, v.y, z}; }

    // Projection of `point` onto the axis through the origin along `axisDirection`; the
    // direction is normalised first unless `isNormalized` says it already is.
    static Vector3 NearestPointOnAxis(Vector3 axisDirection, Vector3 point, bool isNormalized = false);
    // Projection of `point` onto the line through `pointOnLine` along `lineDirection`.
    static Vector3 NearestPointOnLine(Vector3 lineDirection, Vector3 point, Vector3 pointOnLine,
                                      bool isNormalized = false);

    // (right - left) normalised; the zero vector for (nearly) equal points.
    static Vector3 GetDirection(Vector3 right, Vector3 left) { return (right - left).normalized(); }
    static Vector2 GetDirection(Vector2 right, Vector2 left) { return (right - left).normalized(); }

    // `input` raised to `power`: for a unit rotation by φ about n, a rotation by power·φ about n.
    // `input` must not be the zero quaternion.
    static Quaternion Pow(Quaternion input, float power);
    // The quaternion exponential exp(w)·(n·sin|v|, cos|v|) of v = (x, y, z), n = v normalised.
    static Quaternion Exp(Quaternion input);
    // √(x² + y² + z² + w²).
    static float Magnitude(Quaternion input);
    // Every component times `scalar`.
    static Quaternion ScalarMultiply(Quaternion input, float scalar);

    // Position of the first element for which `predicate` is true, or -1. Stops enumerating at the
    // match. A missing `items` (null) or `predicate` (empty) throws std::invalid_argument naming
    // it, `items` first; errors from the predicate or the enumeration reach the caller unchanged.
    template <std::ranges::input_range R>
    static int FindIndex(R* items, const std::function<bool(const std::ranges::range_value_t<R>&)>& predicate) {
        if (!items) throw std::invalid_argument("FindIndex: items is missing");
        if (!predicate) throw std::invalid_argument("FindIndex: predicate is missing");
        int index = 0;
        for (auto&& item : *items) {
            if (predicate(item)) return index;
            ++index;
        }
        return -1;
    }
};

}  // namespace Mirel::Utils
