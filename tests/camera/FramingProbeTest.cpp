// The sphere the balloon's fade puts round a whole object to tell, without placing each mesh,
// that the balloon is nowhere near it on the screen.
#include "camera/FramingProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"

using namespace platform;

namespace {

class SphereBoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scene::SetActive(&scene);
        Camera::SetScreenSize(540, 960);
        cam = scene.CreateObject("Eye")->AddComponent<Camera>();
    }
    void TearDown() override { Scene::SetActive(nullptr); }

    // Where a world point lands on the screen, unclipped (false behind the near plane).
    bool Project(Vector3 world, Vector2& out) const {
        const Vector3 view = cam->worldToCameraMatrix().MultiplyPoint3x4(world);
        if (-view.z < cam->nearClipPlane) return false;
        const Vector3 ndc = cam->projectionMatrix().MultiplyPoint(view);
        out = {(ndc.x * 0.5f + 0.5f) * 540, (ndc.y * 0.5f + 0.5f) * 960};
        return true;
    }

    Scene scene;
    Camera* cam = nullptr;
};

// However the parts lie (turned, stretched, nested, under a scaled parent), every vertex they
// draw lands inside; known whenever the figure is well in front of the eye.
TEST_F(SphereBoundsTest, HoldEveryVertexHoweverThePartsLie) {
    const PrimitiveMesh kinds[] = {PrimitiveMesh::Sphere, PrimitiveMesh::Capsule, PrimitiveMesh::Cube,
                                   PrimitiveMesh::Cylinder, PrimitiveMesh::Cone};
    std::mt19937 random(11);
    auto in = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    for (int figure = 0; figure < 40; ++figure) {
        SCOPED_TRACE(figure);
        SceneObject* holder = scene.CreateObject("Holder");
        holder->transform().setLocalScale({in(0.5f, 1.5f), in(0.5f, 1.5f), in(0.5f, 1.5f)});
        holder->transform().setEulerAngles({in(0, 360), in(0, 360), in(0, 360)});
        SceneObject* root = scene.CreateObject("Figure", &holder->transform());
        root->transform().setPosition({in(-3, 3), in(-3, 3), in(figure % 4 == 0 ? 0.5f : 12, 20)});
        root->transform().setLocalScale({in(0.5f, 1.5f), in(0.5f, 1.5f), in(0.5f, 1.5f)});
        std::vector<MeshRenderer*> parts;
        Transform* under = &root->transform();
        for (int i = 0; i < 1 + figure % 6; ++i) {
            // Every other part hangs from the one before: chains of offsets and scales.
            SceneObject* part = scene.CreateObject("Part", i % 2 ? under : &root->transform());
            part->transform().setLocalPosition({in(-1, 1), in(-1, 1), in(-1, 1)});
            part->transform().setLocalEulerAngles({in(0, 360), in(0, 360), in(0, 360)});
            part->transform().setLocalScale({in(0.1f, 2), in(0.1f, 2), in(0.1f, 2)});
            MeshRenderer* mr = part->AddComponent<MeshRenderer>();
            mr->mesh = kinds[static_cast<std::size_t>(i + figure) % std::size(kinds)];
            parts.push_back(mr);
            under = &part->transform();
        }
        const Code::SphereBounds sphere = Code::SphereBoundsOf(*cam, *root);
        ScreenRect round;
        const bool roundKnown = Code::RoundBoundsOf(*cam, *root, round);
        if (figure % 4 != 0) {
            ASSERT_TRUE(sphere.known) << "no sphere for a figure well in front of the eye";
            ASSERT_TRUE(roundKnown) << "no outline for a figure well in front of the eye";
        }
        ASSERT_TRUE(!sphere.known || sphere.any);
        const struct {
            const char* name;
            bool known;
            ScreenRect rect;
        } bounds[] = {{"the sphere round the figure", sphere.known, sphere.rect}, {"the round outline", roundKnown, round}};
        for (const auto& b : bounds) {
            SCOPED_TRACE(b.name);
            if (!b.known) continue;
            for (MeshRenderer* mr : parts) {
                const Matrix4x4 world = mr->transform().localToWorldMatrix();
                for (const MeshVertex& v : PrimitiveMeshData(mr->mesh).vertices) {
                    Vector2 p;
                    ASSERT_TRUE(Project(world.MultiplyPoint3x4(v.position), p)) << "known, and reaching behind the eye";
                    EXPECT_GE(p.x, b.rect.min.x);
                    EXPECT_LE(p.x, b.rect.max.x);
                    EXPECT_GE(p.y, b.rect.min.y);
                    EXPECT_LE(p.y, b.rect.max.y);
                }
            }
        }
    }
}

// A round mesh's outline is its own, however it is turned and stretched (a sphere becomes an
// ellipsoid, a capsule the hull of two), a pixel wider each side.
TEST_F(SphereBoundsTest, RoundMeshesGoByTheirOwnOutline) {
    struct Case {
        const char* name;
        PrimitiveMesh mesh;
        Vector3 at, euler, scale;
    };
    const Case cases[] = {
        {"a ball, centred", PrimitiveMesh::Sphere, {0, 0, 10}, {0, 0, 0}, {1, 1, 1}},
        {"a stretched ball, turned, off to a corner", PrimitiveMesh::Sphere, {3, 5, 8}, {30, 50, 70}, {0.6f, 2, 1.2f}},
        {"a capsule lying across", PrimitiveMesh::Capsule, {-2, 1, 9}, {0, 20, 90}, {1, 1.5f, 1}},
        {"a capsule pointing at the eye", PrimitiveMesh::Capsule, {1, -2, 12}, {80, 0, 10}, {0.5f, 2, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* o = scene.CreateObject("Round");
        o->transform().setPosition(c.at);
        o->transform().setEulerAngles(c.euler);
        o->transform().setLocalScale(c.scale);
        o->AddComponent<MeshRenderer>()->mesh = c.mesh;
        ScreenRect r;
        ASSERT_TRUE(Code::RoundBoundsOf(*cam, *o, r));
        // The outline, from many points of the ideal surface: a ball of radius 0.5, or the two
        // end balls of the capsule.
        const Matrix4x4 world = o->transform().localToWorldMatrix();
        Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (float end : c.mesh == PrimitiveMesh::Capsule ? std::vector<float>{-0.5f, 0.5f} : std::vector<float>{0}) {
            for (int i = 0; i < 4000; ++i) {
                const float z = 1 - 2 * (static_cast<float>(i) + 0.5f) / 4000, ring = std::sqrt(1 - z * z);
                const float a = 2.39996323f * static_cast<float>(i);
                Vector2 p;
                ASSERT_TRUE(Project(world.MultiplyPoint3x4(Vector3{ring * std::cos(a), ring * std::sin(a), z} * 0.5f +
                                                           Vector3{0, end, 0}),
                                    p));
                lo = Vector2::Min(lo, p);
                hi = Vector2::Max(hi, p);
            }
        }
        EXPECT_NEAR(r.min.x, lo.x - 1, 0.5f);
        EXPECT_NEAR(r.min.y, lo.y - 1, 0.5f);
        EXPECT_NEAR(r.max.x, hi.x + 1, 0.5f);
        EXPECT_NEAR(r.max.y, hi.y + 1, 0.5f);
    }
    ScreenRect r;
    EXPECT_FALSE(Code::RoundBoundsOf(*cam, *scene.CreateObject("Empty"), r)) << "nothing drawn";
    SceneObject* near = scene.CreateObject("Near");  // its nearest point just short of the near plane
    near->transform().setPosition({0, 0, 0.5f + cam->nearClipPlane - 0.05f});
    near->AddComponent<MeshRenderer>()->mesh = PrimitiveMesh::Sphere;
    EXPECT_FALSE(Code::RoundBoundsOf(*cam, *near, r));
}

// The rectangle is the sphere's own outline on the screen (round a unit cube: the sphere through
// its corners), a pixel wider each side, wherever it stands in the picture; a sphere reaching
// behind the eye is not known; an object that draws nothing is apart from everything.
TEST_F(SphereBoundsTest, HugTheSphereTheyStandFor) {
    struct Case {
        const char* name;
        Vector3 at;
        float scale;        // of the figure
        Vector3 offset;     // of the cube under it
        float cubeScale;
    };
    const Case cases[] = {
        {"centred", {0, 0, 10}, 1, {0, 0, 0}, 1},
        {"off to a corner, where the outline is skewed", {3, 5, 8}, 1, {0, 0, 0}, 1},
        {"twice as big, twice as far", {-1, 2, 20}, 2, {0, 0, 0}, 1},
        {"a cube held out and stretched", {0, -1, 12}, 1.5f, {0, 1, 0.5f}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* figure = scene.CreateObject("Figure");
        figure->transform().setPosition(c.at);
        figure->transform().setLocalScale({c.scale, c.scale, c.scale});
        SceneObject* cube = scene.CreateObject("Cube", &figure->transform());
        cube->transform().setLocalPosition(c.offset);
        cube->transform().setLocalScale({c.cubeScale, c.cubeScale, c.cubeScale});
        cube->AddComponent<MeshRenderer>()->mesh = PrimitiveMesh::Cube;
        const Code::SphereBounds b = Code::SphereBoundsOf(*cam, *figure);
        ASSERT_TRUE(b.known);
        // The outline, from many points of the sphere.
        const float r = (c.offset.magnitude() + 0.5f * std::sqrt(3.0f) * c.cubeScale) * c.scale;
        Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (int i = 0; i < 4000; ++i) {
            const float z = 1 - 2 * (static_cast<float>(i) + 0.5f) / 4000, ring = std::sqrt(1 - z * z);
            const float a = 2.39996323f * static_cast<float>(i);
            Vector2 p;
            ASSERT_TRUE(Project(c.at + Vector3{ring * std::cos(a), ring * std::sin(a), z} * r, p));
            lo = Vector2::Min(lo, p);
            hi = Vector2::Max(hi, p);
        }
        EXPECT_NEAR(b.rect.min.x, lo.x - 1, 0.5f);
        EXPECT_NEAR(b.rect.min.y, lo.y - 1, 0.5f);
        EXPECT_NEAR(b.rect.max.x, hi.x + 1, 0.5f);
        EXPECT_NEAR(b.rect.max.y, hi.y + 1, 0.5f);
        EXPECT_FALSE(b.Apart({lo, hi}));
        EXPECT_TRUE(b.Apart({{hi.x + 2, lo.y}, {hi.x + 50, hi.y}})) << "a rectangle just past its right edge";
    }
    SceneObject* near = scene.CreateObject("Near");  // its nearest point just short of the near plane
    near->transform().setPosition({0, 0, 0.5f * std::sqrt(3.0f) + cam->nearClipPlane - 0.05f});
    near->AddComponent<MeshRenderer>();
    EXPECT_FALSE(Code::SphereBoundsOf(*cam, *near).known);
    EXPECT_FALSE(Code::SphereBoundsOf(*cam, *near).Apart({{0, 0}, {540, 960}}));
    const Code::SphereBounds none = Code::SphereBoundsOf(*cam, *scene.CreateObject("Empty"));
    EXPECT_TRUE(none.known && !none.any);
    EXPECT_TRUE(none.Apart({{-10, -10}, {550, 970}}));
}

}  // namespace
