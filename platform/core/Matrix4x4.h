/*
 * Stores the matrix and applies it to points, directions and other matrices. Vectors stand on the
 * right as columns, so in a * b the matrix b acts first.
 */
#pragma once
// Column-major 4x4 matrix for transforms (translation-rotation-scale) and the camera.
#include "platform/core/Quaternion.h"
#include "platform/core/Vector.h"

namespace platform {

struct Matrix4x4 {
    // Starts as the identity; the translation sits in m[12], m[13] and m[14].
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // m[col * 4 + row]

    static Matrix4x4 identity() { return {}; }
    static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
    static Matrix4x4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
    // In the header: these run for every vertex and every world-matrix read.
    Matrix4x4 operator*(const Matrix4x4& o) const {
        // A separate result, so the factors stay whole while the sums still read them.
        Matrix4x4 r;
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, col);
                r.at(row, col) = s;
            }
        return r;
    }
    Vector3 MultiplyPoint(Vector3 p) const {  // with perspective divide
        Vector3 v = MultiplyPoint3x4(p);
        float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
        // w is 1 for a TRS matrix. Under Perspective it is 0 for a point in the camera's plane,
        // which comes back undivided.
        return w != 0 ? v / w : v;
    }
    // Ignores the bottom row, so it is right only where that row is 0, 0, 0, 1, as TRS makes it.
    Vector3 MultiplyPoint3x4(Vector3 p) const {  // affine
        return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
                at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
                at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
    }
    Vector3 MultiplyVector(Vector3 v) const;
    Matrix4x4 inverse() const;
};

}  // namespace platform
