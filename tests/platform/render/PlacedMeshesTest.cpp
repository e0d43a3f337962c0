#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Quaternion.h"
#include "platform/render/Mesh.h"
#include "platform/render/PlacedMeshes.h"

using namespace platform;

namespace {

MeshInstance Instance(const Matrix4x4& m, Color c) {
    MeshInstance inst;
    std::copy(std::begin(m.m), std::end(m.m), inst.model);
    inst.color[0] = c.r, inst.color[1] = c.g, inst.color[2] = c.b, inst.color[3] = c.a;
    return inst;
}

Vector3 At(const float v[3]) { return {v[0], v[1], v[2]}; }

// A normal carried by the inverse transpose of the model: square to the posed surface.
Vector3 CarriedNormal(const Matrix4x4& model, Vector3 n) {
    const Matrix4x4 inv = model.inverse();
    return {inv.at(0, 0) * n.x + inv.at(1, 0) * n.y + inv.at(2, 0) * n.z,
            inv.at(0, 1) * n.x + inv.at(1, 1) * n.y + inv.at(2, 1) * n.z,
            inv.at(0, 2) * n.x + inv.at(1, 2) * n.y + inv.at(2, 2) * n.z};
}

// Placed on the CPU, a mesh must land where the instanced program put it: each corner through
// the model matrix, its normal square to the posed surface and pointing out of it (also when the
// pose mirrors the mesh), the instance's colour, and triangles that stay within their own copy.
TEST(PlacedMeshes, PutEveryCopyWhereItsModelMatrixPlacesItWithOutwardNormals) {
    struct Case {
        const char* what;
        Matrix4x4 model;
    };
    const Case cases[] = {
        {"unmoved", Matrix4x4::identity()},
        {"moved and stretched", Matrix4x4::TRS({3, -2, 40}, Quaternion::identity(), {2, 0.5f, 3})},
        {"turned and stretched", Matrix4x4::TRS({-1, 4, 7}, Quaternion::Euler(30, 70, -20), {0.7f, 1.8f, 0.7f})},
        {"mirrored", Matrix4x4::TRS({0, 1, 2}, Quaternion::Euler(0, 45, 0), {-1.5f, 1, 1})},
    };
    for (PrimitiveMesh kind : {PrimitiveMesh::Sphere, PrimitiveMesh::Cube, PrimitiveMesh::Capsule})
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << EnumNames<PrimitiveMesh>::names[static_cast<int>(kind)] << ", " << c.what);
        const MeshData& mesh = PrimitiveMeshData(kind, 2);
        PlacedMeshes placed;
        placed.vertices.push_back({});  // something already placed before: indices must start after it
        const Color first{1, 0.5f, 0.25f, 1}, second{0.1f, 0.2f, 0.3f, 0.4f};
        const Matrix4x4 apart = Matrix4x4::TRS({10, 0, 0}, Quaternion::identity(), Vector3::one()) * c.model;
        placed.Add(mesh, {Instance(c.model, first), Instance(apart, second)});

        const std::size_t n = mesh.vertices.size();
        ASSERT_EQ(placed.vertices.size(), 1 + 2 * n);
        ASSERT_EQ(placed.indices.size(), 2 * mesh.indices.size());
        const Vector3 centre = c.model.MultiplyPoint3x4({0, 0, 0});
        for (std::size_t k = 0; k < 2; ++k) {
            const Matrix4x4& m = k == 0 ? c.model : apart;
            const Vector3 offset = k == 0 ? Vector3{} : Vector3{10, 0, 0};
            for (std::size_t i = 0; i < n; ++i) {
                const PlacedVertex& v = placed.vertices[1 + k * n + i];
                const Vector3 world = At(v.world), expected = m.MultiplyPoint3x4(mesh.vertices[i].position);
                EXPECT_NEAR((world - expected).magnitude(), 0, 1e-4f) << "corner " << i;
                // Square to the posed surface: the inverse transpose carries the normal there.
                const Vector3 normal = At(v.normal).normalized();
                const Vector3 square = CarriedNormal(m, mesh.vertices[i].normal).normalized();
                EXPECT_GT(std::fabs(Vector3::Dot(normal, square)), 0.9999f) << "corner " << i;
                // Out of the solid: away from its centre (every primitive is convex about it).
                EXPECT_GT(Vector3::Dot(normal, world - (centre + offset)), 0) << "corner " << i;
                const Color want = k == 0 ? first : second;
                EXPECT_EQ(v.color[0], want.r);
                EXPECT_EQ(v.color[3], want.a);
            }
            for (std::size_t t = 0; t < mesh.indices.size(); ++t) {
                const std::uint32_t index = placed.indices[k * mesh.indices.size() + t];
                EXPECT_EQ(index, 1 + k * n + mesh.indices[t]);
            }
        }
    }
}

}  // namespace
