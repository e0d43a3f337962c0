#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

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
        // With fewer segments around, the round shapes lose more of their surface.
        const float coarser = 32.0f / static_cast<float>(SegmentsAround(detail));
        const float slack = coarser * coarser;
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
    // Each step is the first radius the next coarser ring strays more than half a pixel at.
    for (const Case& c : {Case{200, 0}, Case{80, 0}, Case{79, 1}, Case{59, 1}, Case{58, 2}, Case{41, 2}, Case{40, 3},
                          Case{26.5f, 3}, Case{25, 4}, Case{15, 4}, Case{14, 5}, Case{7, 5}, Case{6, 6}, Case{0.5f, 6},
                          Case{0, 6}}) {
        SCOPED_TRACE(c.radiusPixels);
        EXPECT_EQ(DetailForRadius(c.radiusPixels), c.detail);
    }
    // Coarser levels really are coarser.
    for (int detail = 1; detail < kMeshDetailLevels; ++detail)
        EXPECT_LT(PrimitiveMeshData(PrimitiveMesh::Sphere, detail).indices.size(),
                  PrimitiveMeshData(PrimitiveMesh::Sphere, detail - 1).indices.size());
}

// A triangle's corners, for comparing meshes by shape.
using Corners = std::array<Vector3, 3>;
Corners CornersOf(const MeshData& mesh, std::size_t t) {
    return {mesh.vertices[mesh.indices[t]].position, mesh.vertices[mesh.indices[t + 1]].position,
            mesh.vertices[mesh.indices[t + 2]].position};
}
bool SameCorners(const Corners& a, const Corners& b) {
    for (int i = 0; i < 3; ++i)
        if ((a[i] - b[i]).magnitude() > 1e-5f) return false;
    return true;
}

TEST(PrimitiveMesh, ASphereDrawnAsItsHalfTurnedToTheEyeLeavesOutNothingThatFacesTheEye) {
    // The drawn half is the whole sphere's upper half, triangle for triangle.
    for (int detail = 0; detail < kMeshDetailLevels; ++detail) {
        SCOPED_TRACE(testing::Message() << "detail " << detail);
        const MeshData& whole = PrimitiveMeshData(PrimitiveMesh::Sphere, detail);
        const MeshData& half = DrawnMeshData(PrimitiveMesh::Sphere, detail);
        std::vector<Corners> upper;
        for (std::size_t t = 0; t < whole.indices.size(); t += 3) {
            Corners c = CornersOf(whole, t);
            if (c[0].y > -1e-5f && c[1].y > -1e-5f && c[2].y > -1e-5f) upper.push_back(c);
        }
        ASSERT_EQ(half.indices.size(), upper.size() * 3);
        for (std::size_t t = 0; t < half.indices.size(); t += 3) {
            const Corners c = CornersOf(half, t);
            EXPECT_TRUE(std::any_of(upper.begin(), upper.end(), [&](const Corners& u) { return SameCorners(u, c); }))
                << "triangle " << t / 3 << " is not one of the whole sphere's";
        }
    }
    // Turned toward an eye anywhere outside (just off the surface to far off, along the axes the
    // turn treats apart and between them), every triangle of the whole sphere that faces the eye
    // lies in that half, so back-face culling leaves the same pixels.
    const Vector3 eyes[] = {{0, 0, 0.51f},   {0.51f, 0, 0},  {-0.6f, 0.01f, 0}, {0, 3, 0},       {0, -3, 0},
                            {2, -1, 0.5f},   {-30, 20, -45}, {0.3f, 0.3f, 0.3f}, {0.9f, 0.05f, -0.2f}, {0.001f, -60, 0.002f}};
    for (int detail = 0; detail < kMeshDetailLevels; detail += 3)
        for (Vector3 eye : eyes) {
            SCOPED_TRACE(testing::Message() << "detail " << detail << " eye " << eye.x << "," << eye.y << "," << eye.z);
            const Matrix4x4 turn = SphereTurnToward(eye);
            const Vector3 x{turn.at(0, 0), turn.at(1, 0), turn.at(2, 0)}, y{turn.at(0, 1), turn.at(1, 1), turn.at(2, 1)},
                z{turn.at(0, 2), turn.at(1, 2), turn.at(2, 2)};
            EXPECT_NEAR(Vector3::Dot(x, Vector3::Cross(y, z)), 1.0f, 1e-5f) << "a rotation, not a reflection";
            EXPECT_NEAR(Vector3::Dot(y, eye.normalized()), 1.0f, 1e-5f) << "the pole points at the eye";
            const MeshData& whole = PrimitiveMeshData(PrimitiveMesh::Sphere, detail);
            for (std::size_t t = 0; t < whole.indices.size(); t += 3) {
                Corners c = CornersOf(whole, t);
                const Corners mesh = c;
                for (Vector3& p : c) p = turn.MultiplyPoint3x4(p);
                const bool faces = Vector3::Dot(Vector3::Cross(c[1] - c[0], c[2] - c[0]), eye - c[0]) > 0;
                if (faces) {
                    ASSERT_TRUE(mesh[0].y > -1e-5f && mesh[1].y > -1e-5f && mesh[2].y > -1e-5f) << "triangle " << t / 3;
                }
            }
        }
    EXPECT_FLOAT_EQ(SphereTurnToward({0, 0, 0}).at(1, 1), 1.0f);  // the eye at the centre: no turn
}

// What is drawn shares the corners that coincide, and nothing else changes: every triangle keeps
// its corners' places and normals, in order (so its winding too).
TEST(PrimitiveMesh, DrawnMeshesShareCoincidingCornersAndKeepEveryTriangle) {
    for (int detail = 0; detail < kMeshDetailLevels; ++detail)
        for (int k = 0; k < kPrimitiveMeshCount; ++k) {
            const auto kind = static_cast<PrimitiveMesh>(k);
            SCOPED_TRACE(testing::Message() << EnumNames<PrimitiveMesh>::names[k] << " detail " << detail);
            const MeshData& drawn = DrawnMeshData(kind, detail);
            const MeshData& whole = PrimitiveMeshData(kind, detail);
            // The sphere is drawn as its upper half: compare with those of the whole's triangles.
            std::vector<std::array<MeshVertex, 3>> source;
            for (std::size_t t = 0; t < whole.indices.size(); t += 3) {
                std::array<MeshVertex, 3> c{whole.vertices[whole.indices[t]], whole.vertices[whole.indices[t + 1]],
                                            whole.vertices[whole.indices[t + 2]]};
                if (kind != PrimitiveMesh::Sphere || (c[0].position.y > -1e-5f && c[1].position.y > -1e-5f && c[2].position.y > -1e-5f))
                    source.push_back(c);
            }
            ASSERT_EQ(drawn.indices.size(), source.size() * 3);
            for (std::size_t t = 0; t < drawn.indices.size(); t += 3)
                for (int i = 0; i < 3; ++i) {
                    const MeshVertex& d = drawn.vertices[drawn.indices[t + i]];
                    const MeshVertex& w = source[t / 3][i];
                    ASSERT_LT((d.position - w.position).magnitude(), 1e-5f) << "triangle " << t / 3 << " corner " << i;
                    ASSERT_LT((d.normal - w.normal).magnitude(), 1e-5f) << "triangle " << t / 3 << " corner " << i;
                }
            if (kind == PrimitiveMesh::Cube || kind == PrimitiveMesh::Plane) {
                EXPECT_EQ(drawn.vertices.size(), whole.vertices.size()) << "flat faces share no corner: their normals differ";
            } else if (kind != PrimitiveMesh::Sphere) {
                EXPECT_LT(drawn.vertices.size(), whole.vertices.size());
            }
            if (kind == PrimitiveMesh::Capsule || kind == PrimitiveMesh::Sphere) {
                // Each end: a ring of corners per latitude and one at the pole; the capsule's side
                // adds none (it meets each end's rim with the same normals).
                const std::size_t n = static_cast<std::size_t>(SegmentsAround(detail)), ends = kind == PrimitiveMesh::Capsule ? 2 : 1;
                EXPECT_EQ(drawn.vertices.size(), ends * (n * (n / 4) + 1));
            }
        }
}

}  // namespace
