/*
 * Projects points onto axes and lines by a dot product with a unit direction. Pow takes a
 * quaternion's length from Magnitude, scales its angle, rebuilds it through Exp and restores the
 * length with ScalarMultiply. No state is kept between calls.
 */
#include "utils/VectorExtensionMethods.h"

#include <cmath>

namespace Mirel::Utils {

using platform::Quaternion;
using platform::Vector3;

Vector3 VectorExtensionMethods::NearestPointOnAxis(Vector3 axisDirection, Vector3 point, bool isNormalized) {
    // A direction of length 2 passed as normalised would scale the result by 4, since `a` is
    // multiplied in twice.
    const Vector3 a = isNormalized ? axisDirection : axisDirection.normalized();
    return a * Vector3::Dot(point, a);
}

Vector3 VectorExtensionMethods::NearestPointOnLine(Vector3 lineDirection, Vector3 point, Vector3 pointOnLine,
                                                   bool isNormalized) {
    const Vector3 d = isNormalized ? lineDirection : lineDirection.normalized();
    // Signed and unclamped distance from pointOnLine: line (1,0,0) along (0,2,0), point (4,3,0)
    // gives t = 3, result (1,3,0).
    const float t = Vector3::Dot(point - pointOnLine, d);
    return pointOnLine + d * t;
}

float VectorExtensionMethods::Magnitude(Quaternion input) {
    return std::sqrt(input.x * input.x + input.y * input.y + input.z * input.z + input.w * input.w);
}

Quaternion VectorExtensionMethods::ScalarMultiply(Quaternion input, float scalar) {
    return {input.x * scalar, input.y * scalar, input.z * scalar, input.w * scalar};
}

Quaternion VectorExtensionMethods::Exp(Quaternion input) {
    const Vector3 v{input.x, input.y, input.z};
    const float e = std::exp(input.w);
    const float theta = v.magnitude();
    // A zero vector part stays zero here, leaving (0, 0, 0, e).
    const Vector3 n = v.normalized();
    const float s = e * std::sin(theta);
    return {n.x * s, n.y * s, n.z * s, e * std::cos(theta)};
}

Quaternion VectorExtensionMethods::Pow(Quaternion input, float power) {
    const float m = Magnitude(input);
    const Vector3 n = Vector3{input.x, input.y, input.z}.normalized();
    // Half the rotation angle, scaled: 90° about z with power 2 gives 45° · 2 = 90°, so Exp
    // returns (0,0,1,0), a 180° turn.
    const float alpha = std::acos(input.w / m) * power;
    const Quaternion r = Exp({alpha * n.x, alpha * n.y, alpha * n.z, 0});
    return ScalarMultiply(r, std::pow(m, power));
}

}  // namespace Mirel::Utils
