#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/Mesh.h"

using namespace platform;

namespace {

struct Expected {
    PrimitiveMesh kind;
    Vector3 min, max;
    float area;
    float volume;  // < 0: an open surface
};

// Sizes follow the engine's built-in primitives (see Mesh.h); round ones are tessellated, so
// areas and volumes may come in a little under the exact figures.
const Expected kPrimitives[] = {
    {PrimitiveMesh::Cube, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 6.0f, 1.0f},
    {PrimitiveMesh::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, Mathf::PI, Mathf::PI / 6},
    {PrimitiveMesh::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, 2 * Mathf::PI, Mathf::PI / 4 + Mathf::PI / 6},
    {PrimitiveMesh::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, 2 * Mathf::PI + Mathf::PI / 2, Mathf::PI / 2},
    {PrimitiveMesh::Plane, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, 1.0f, -1},
    {PrimitiveMesh::Cone, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, Mathf::PI * 0.5f * std::sqrt(1.25f) + Mathf::PI / 4,
     Mathf::PI / 12},
};

TEST(PrimitiveMesh, SizeSurfaceAndOutwardWindingMatchTheShapeAtEveryDetailLevel) {
    for (int detail = 0; detail < kMeshDetailLevels; ++detail)
    for (const Expected& e : kPrimitives) {
        SCOPED_TRACE(testing::Message() << EnumNames<PrimitiveMesh>::names[static_cast<int>(e.kind)] << " detail " << detail);
        const MeshData& mesh = PrimitiveMeshData(e.kind, detail);
        // Coarser levels halve the segments around: the round shapes lose more of their surface.
        const float slack = static_cast<float>(1 << (2 * detail));
        ASSERT_FALSE(mesh.indices.empty());
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        for (auto i : mesh.indices) ASSERT_LT(i, mesh.vertices.size());
        for (const auto& v : mesh.vertices) ASSERT_NEAR(v.normal.magnitude(), 1.0f, 1e-4f);

        EXPECT_NEAR(mesh.boundsMin.x, e.min.x, 1e-4f);
        EXPECT_NEAR(mesh.boundsMin.y, e.min.y, 1e-4f);
        EXPECT_NEAR(mesh.boundsMin.z, e.min.z, 1e-4f);
        EXPECT_NEAR(mesh.boundsMax.x, e.max.x, 1e-4f);
        EXPECT_NEAR(mesh.boundsMax.y, e.max.y, 1e-4f);
        EXPECT_NEAR(mesh.boundsMax.z, e.max.z, 1e-4f);

        // Area catches missing faces; the signed volume (divergence theorem) is only right when
        // the surface is closed and every triangle winds outward.
        float area = 0, volume = 0;
        for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
            Vector3 a = mesh.vertices[mesh.indices[t]].position, b = mesh.vertices[mesh.indices[t + 1]].position,
                    c = mesh.vertices[mesh.indices[t + 2]].position;
            Vector3 n = Vector3::Cross(b - a, c - a);
            area += n.magnitude() * 0.5f;
            volume += Vector3::Dot(a, Vector3::Cross(b, c)) / 6.0f;
            // Every face looks away from the middle of these convex shapes (the plane looks up).
            Vector3 centroid = (a + b + c) / 3.0f;
            Vector3 out = e.volume < 0 ? Vector3::up() : centroid;
            if (n.magnitude() > 1e-7f) {
                ASSERT_GT(Vector3::Dot(n, out), 0.0f) << "triangle " << t / 3;
            }
        }
        EXPECT_NEAR(area, e.area, e.area * 0.02f * slack);
        if (e.volume > 0) {
            EXPECT_NEAR(volume, e.volume, e.volume * 0.03f * slack);
        }
    }
}

TEST(PrimitiveMesh, TheDetailLevelKeepsTheOutlineWithinHalfAPixel) {
    struct Case {
        float radiusPixels;
        int detail;
    };
    for (const Case& c : {Case{200, 0}, Case{27, 0}, Case{25, 1}, Case{7, 1}, Case{6, 2}, Case{0.5f, 2}, Case{0, 2}}) {
        SCOPED_TRACE(c.radiusPixels);
        EXPECT_EQ(DetailForRadius(c.radiusPixels), c.detail);
    }
    // Coarser levels really are coarser.
    for (int detail = 1; detail < kMeshDetailLevels; ++detail)
        EXPECT_LT(PrimitiveMeshData(PrimitiveMesh::Sphere, detail).indices.size(),
                  PrimitiveMeshData(PrimitiveMesh::Sphere, detail - 1).indices.size());
}

}  // namespace
