#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderQueue.h"
#include "platform/scene/Scene.h"

using namespace platform;

namespace {

TEST(BlobShadows, LandOnTheHighestSurfaceUnderTheCasterAndFadeWithHeight) {
    const Bounds ground{{-10, -1, -10}, {10, 0, 10}};
    const Bounds step{{0, 0, 0}, {2, 1, 2}};       // a block standing on the ground
    const Bounds roof{{-10, 5, -10}, {0, 6, 10}};  // over the casters at x < 0: never their receiver
    auto ball = [](Vector3 centre, float r) { return Bounds{centre - Vector3::one() * r, centre + Vector3::one() * r}; };
    struct Case {
        const char* what;
        Bounds caster;
        bool expected;
        float top;  // height of the blob
    };
    for (const Case& c : {
             Case{"resting on the ground", ball({-3, 0.5f, 0}, 0.5f), true, 0},
             Case{"over the block", ball({1, 2.5f, 1}, 0.5f), true, 1},
             Case{"beside the block", ball({3, 0.5f, 1}, 0.5f), true, 0},
             Case{"sunk a little into the block", ball({1, 1.3f, 1}, 0.5f), true, 1},
             Case{"inside the block: the block is not under it", ball({1, 0.5f, 1}, 0.4f), true, 0},
             Case{"past the ground's edge", ball({12, 0.5f, 0}, 0.5f), false, 0},
             Case{"too high to cast", ball({5, 9.5f, 5}, 0.5f), false, 0},
         }) {
        SCOPED_TRACE(c.what);
        auto blobs = PlaceBlobShadows({c.caster}, {ground, step, roof});
        ASSERT_EQ(blobs.size(), c.expected ? 1u : 0u);
        if (!c.expected) continue;
        Vector3 centre = (c.caster.min + c.caster.max) * 0.5f;
        EXPECT_FLOAT_EQ(blobs[0].centre.x, centre.x);
        EXPECT_FLOAT_EQ(blobs[0].centre.z, centre.z);
        EXPECT_FLOAT_EQ(blobs[0].centre.y, c.top);
        EXPECT_GE(blobs[0].radius, (c.caster.max.x - c.caster.min.x) * 0.5f);
    }
    auto low = PlaceBlobShadows({ball({-3, 0.5f, 0}, 0.5f)}, {ground});
    auto high = PlaceBlobShadows({ball({-3, 4.5f, 0}, 0.5f)}, {ground});
    EXPECT_GT(low[0].strength, high[0].strength);
    EXPECT_GT(high[0].strength, 0);
}

// The blobs as every caster against every receiver, one pair at a time, places them: of the
// receivers a caster would cast on, the highest one takes its blob.
std::vector<BlobShadow> EveryPair(const std::vector<Bounds>& casters, const std::vector<Bounds>& receivers) {
    std::vector<BlobShadow> out;
    for (const Bounds& c : casters) {
        std::vector<BlobShadow> best;
        for (const Bounds& r : receivers)
            for (const BlobShadow& b : PlaceBlobShadows({c}, {r}))
                if (best.empty() || b.centre.y > best[0].centre.y) best = {b};
        out.insert(out.end(), best.begin(), best.end());
    }
    return out;
}

TEST(BlobShadows, ManyReceiversAtOnceGiveWhatEachPairGives) {
    // A lane of strips, blocks of all sizes, one floor under everything and one receiver that is
    // a single point; casters everywhere, some over nothing. Placed all at once, each caster must
    // get the blob that trying every receiver on its own gives.
    std::vector<Bounds> receivers{{{-500, -2, -500}, {500, -1, 500}}, {{3, 0, 3}, {3, 2, 3}}};
    std::uint32_t seed = 7;
    auto next = [&seed](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 40; ++i) receivers.push_back({{-4, -0.5f, i * 4.0f}, {4, 0, i * 4.0f + 4}});
    for (int i = 0; i < 300; ++i) {
        Vector3 at{next(-6, 6), next(0, 3), next(-5, 170)}, half{next(0.05f, 3), next(0.1f, 1), next(0.05f, 3)};
        receivers.push_back({at - half, at + half});
    }
    std::vector<Bounds> casters{{{2.5f, 2, 2.5f}, {3.5f, 3, 3.5f}}};  // right over the point
    for (int i = 0; i < 500; ++i) {
        Vector3 at{next(-8, 8), next(0, 9), next(-10, 180)};
        float r = next(0.1f, 0.8f);
        casters.push_back({at - Vector3::one() * r, at + Vector3::one() * r});
    }
    auto together = PlaceBlobShadows(casters, receivers);
    auto alone = EveryPair(casters, receivers);
    ASSERT_EQ(together.size(), alone.size());
    for (std::size_t i = 0; i < alone.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(together[i].centre, alone[i].centre);
        EXPECT_EQ(together[i].radius, alone[i].radius);
        EXPECT_EQ(together[i].strength, alone[i].strength);
    }
    EXPECT_EQ(PlaceBlobShadows(casters, {}).size(), 0u);
}

class QueueScene : public ::testing::Test {
protected:
    MeshRenderer* Mesh(PrimitiveMesh kind, Vector3 at, Color color, Transform* parent = nullptr) {
        SceneObject* o = scene.CreateObject("Mesh", parent);
        o->transform().setPosition(at);
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = kind;
        r->color = color;
        return r;
    }
    Scene scene;
    RenderView view = MakeRenderView({0, 0, -10}, Quaternion::identity(), 60, 0.3f, 100, 540, 960);
    RenderQueue queue;
};

TEST_F(QueueScene, SolidMeshesGroupByPrimitiveWithTheirOwnColoursAndPoses) {
    for (int i = 0; i < 25; ++i) Mesh(PrimitiveMesh::Cube, {(i % 5) * 0.5f - 1, 0, static_cast<float>(i / 5)}, {i / 25.0f, 0, 0, 1});
    Mesh(PrimitiveMesh::Capsule, {0, 3, 0}, Color::white());
    MeshRenderer* off = Mesh(PrimitiveMesh::Capsule, {0, 4, 0}, Color::white());
    off->setEnabled(false);
    SceneObject* hidden = scene.CreateObject("Hidden");
    Mesh(PrimitiveMesh::Sphere, {0, 0, 0}, Color::white(), &hidden->transform());
    hidden->SetActive(false);
    Mesh(PrimitiveMesh::Sphere, {0, 0, 0}, Color::clear());  // fully transparent: nothing to draw

    queue.Collect(scene, view);
    ASSERT_EQ(queue.opaque[RenderQueue::MeshSlot(PrimitiveMesh::Cube)].size(), 25u);
    EXPECT_EQ(queue.OpaqueCount(PrimitiveMesh::Capsule), 1u);
    EXPECT_EQ(queue.OpaqueCount(PrimitiveMesh::Sphere), 0u);
    EXPECT_TRUE(queue.transparent.empty());
    const MeshInstance& seventh = queue.opaque[RenderQueue::MeshSlot(PrimitiveMesh::Cube)][7];
    EXPECT_FLOAT_EQ(seventh.model[12], 0.0f);  // translation column
    EXPECT_FLOAT_EQ(seventh.model[14], 1.0f);
    EXPECT_FLOAT_EQ(seventh.color[0], 7 / 25.0f);
}

TEST_F(QueueScene, MeshesOutOfViewAreLeftOutButStillCastAndReceiveShadows) {
    // The view looks along +z from z = -10 with 60 degrees up and down on a portrait screen.
    struct Case {
        const char* what;
        Vector3 at;
        bool drawn;
    };
    for (const Case& c : {
             Case{"ahead", {0, 0, 10}, true},
             Case{"at the left edge, partly in view", {-3.6f, 0, 0}, true},
             Case{"far to the left", {-8, 0, 0}, false},
             Case{"high above", {0, 12, 0}, false},
             Case{"behind the eye", {0, 0, -12}, false},
             Case{"past the far plane", {0, 0, 95}, false},
         }) {
        SCOPED_TRACE(c.what);
        Scene s;
        SceneObject* o = s.CreateObject("Ball");
        o->transform().setPosition(c.at);
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = PrimitiveMesh::Sphere;
        r->castShadow = true;
        queue.Collect(s, view);
        EXPECT_EQ(queue.OpaqueCount(PrimitiveMesh::Sphere), c.drawn ? 1u : 0u);
    }
    // A ground that reaches far behind the eye is still drawn. A ball above the view still
    // shades the ground in view; balls whose blobs would be out of view cast none.
    Mesh(PrimitiveMesh::Cube, {0, -0.5f, 0}, Color::white())->transform().setLocalScale({40, 1, 40});
    Mesh(PrimitiveMesh::Sphere, {0, 4, -6}, Color::white())->castShadow = true;   // over the top edge
    Mesh(PrimitiveMesh::Sphere, {0, 0.5f, -14}, Color::white())->castShadow = true;  // behind the eye
    Mesh(PrimitiveMesh::Sphere, {-15, 0.5f, 0}, Color::white())->castShadow = true;  // far to the left
    queue.Collect(scene, view);
    EXPECT_EQ(queue.OpaqueCount(PrimitiveMesh::Cube), 1u);
    EXPECT_EQ(queue.OpaqueCount(PrimitiveMesh::Sphere), 0u);
    ASSERT_EQ(queue.shadows.size(), 1u);
    EXPECT_FLOAT_EQ(queue.shadows[0].centre.z, -6);
}

TEST_F(QueueScene, RoundMeshesSmallOnScreenUseACoarserMesh) {
    // 960 px tall at 60 degrees: 1 unit 10 units ahead is 83 px. What counts is the radius of
    // the round outline: a tall thin post is as coarse as a thin ball, turned or not.
    struct Case {
        PrimitiveMesh mesh;
        Vector3 scale;
        float distance, turn;
        float radiusPixels;  // of the outline
    };
    for (const Case& c : {Case{PrimitiveMesh::Sphere, {1, 1, 1}, 10, 0, 41.6f}, Case{PrimitiveMesh::Sphere, {0.3f, 0.3f, 0.3f}, 10, 0, 12.5f},
                          Case{PrimitiveMesh::Sphere, {1, 1, 1}, 60, 0, 6.9f}, Case{PrimitiveMesh::Sphere, {0.1f, 0.1f, 0.1f}, 10, 0, 4.2f},
                          Case{PrimitiveMesh::Sphere, {1, 1, 1}, 3, 0, 139}, Case{PrimitiveMesh::Sphere, {0.3f, 1, 0.3f}, 10, 0, 41.6f},
                          Case{PrimitiveMesh::Cylinder, {0.3f, 4, 0.3f}, 10, 0, 12.5f}, Case{PrimitiveMesh::Cylinder, {0.3f, 4, 0.3f}, 10, 60, 12.5f},
                          Case{PrimitiveMesh::Cylinder, {1, 0.2f, 1}, 10, 0, 41.6f}, Case{PrimitiveMesh::Capsule, {0.16f, 0.32f, 0.16f}, 10, 0, 13.3f},
                          Case{PrimitiveMesh::Cone, {0.1f, 3, 0.1f}, 10, 0, 4.2f}}) {
        SCOPED_TRACE(testing::Message() << EnumNames<PrimitiveMesh>::names[static_cast<int>(c.mesh)] << " " << c.scale.x << "x"
                                        << c.scale.y << " at " << c.distance << " turned " << c.turn);
        Scene s;
        SceneObject* o = s.CreateObject("Ball");
        o->transform().setPosition({0, 0, c.distance - 10});
        o->transform().setLocalScale(c.scale);
        o->transform().setLocalEulerAngles({0, 0, c.turn});
        o->AddComponent<MeshRenderer>()->mesh = c.mesh;
        queue.Collect(s, view);
        EXPECT_EQ(queue.opaque[RenderQueue::MeshSlot(c.mesh, DetailForRadius(c.radiusPixels))].size(), 1u);
    }
}

TEST_F(QueueScene, ASphereIsTurnedWithItsPoleTowardTheEyeAndKeepsItsShape) {
    // Solid and see-through, stretched and turned: the instance is the sphere's own pose with a
    // rotation in front, whose pole (+y) points at the eye as the sphere's own space sees it.
    // Mirrored, the winding flips on screen and culling keeps the far half: the pole points away.
    for (float alpha : {1.0f, 0.5f})
    for (Vector3 scale : {Vector3{0.5f, 2, 1}, Vector3{-0.5f, 2, 1}}) {
        SCOPED_TRACE(testing::Message() << "alpha " << alpha << " scale x " << scale.x);
        Scene s;
        SceneObject* o = s.CreateObject("Ball");
        o->transform().setPosition({1.5f, 2, 6});
        o->transform().setLocalScale(scale);
        o->transform().setLocalEulerAngles({20, 40, 10});
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = PrimitiveMesh::Sphere;
        r->color = Color(1, 1, 1, alpha);
        queue.Collect(s, view);
        const MeshInstance* inst = nullptr;
        if (alpha < 1) {
            ASSERT_EQ(queue.transparent.size(), 1u);
            inst = &queue.transparent[0].instances.at(0);
        } else {
            ASSERT_EQ(queue.OpaqueCount(PrimitiveMesh::Sphere), 1u);
            for (const auto& slot : queue.opaque)
                if (!slot.empty()) inst = &slot[0];
        }
        ASSERT_NE(inst, nullptr);
        Matrix4x4 drawn;
        std::copy(std::begin(inst->model), std::end(inst->model), drawn.m);
        const Matrix4x4 own = o->transform().localToWorldMatrix();
        const Matrix4x4 turn = own.inverse() * drawn;
        const Vector3 pole{turn.at(0, 1), turn.at(1, 1), turn.at(2, 1)};
        const Vector3 eye = own.inverse().MultiplyPoint3x4(view.eye);
        EXPECT_NEAR(Vector3::Dot(pole, eye.normalized()), scale.x > 0 ? 1.0f : -1.0f, 1e-4f);
        for (int a = 0; a < 3; ++a) {
            const Vector3 axis{turn.at(0, a), turn.at(1, a), turn.at(2, a)};
            EXPECT_NEAR(axis.magnitude(), 1.0f, 1e-4f) << "column " << a;
            EXPECT_NEAR(turn.at(3, a), 0.0f, 1e-5f);
            EXPECT_NEAR(turn.at(a, 3), 0.0f, 1e-4f) << "no move";
        }
        const Vector3 x{turn.at(0, 0), turn.at(1, 0), turn.at(2, 0)}, z{turn.at(0, 2), turn.at(1, 2), turn.at(2, 2)};
        EXPECT_NEAR(Vector3::Dot(x, Vector3::Cross(pole, z)), 1.0f, 1e-4f) << "a rotation, not a reflection";
    }
}

TEST_F(QueueScene, SeeThroughMeshesComeFarToNearInRunsOfOnePrimitive) {
    Mesh(PrimitiveMesh::Sphere, {0, 0, 5}, Color(1, 1, 1, 0.5f));
    Mesh(PrimitiveMesh::Sphere, {0, 0, 20}, Color(1, 1, 1, 0.5f));
    Mesh(PrimitiveMesh::Cube, {0, 0, 0}, Color(1, 1, 1, 0.5f));
    Mesh(PrimitiveMesh::Sphere, {0, 0, 10}, Color(1, 1, 1, 0.5f));
    queue.Collect(scene, view);
    ASSERT_EQ(queue.transparent.size(), 2u);
    EXPECT_EQ(queue.transparent[0].mesh, PrimitiveMesh::Sphere);
    ASSERT_EQ(queue.transparent[0].instances.size(), 3u);
    EXPECT_FLOAT_EQ(queue.transparent[0].instances[0].model[14], 20.0f);
    EXPECT_FLOAT_EQ(queue.transparent[0].instances[1].model[14], 10.0f);
    EXPECT_FLOAT_EQ(queue.transparent[0].instances[2].model[14], 5.0f);
    EXPECT_EQ(queue.transparent[1].mesh, PrimitiveMesh::Cube);
}

TEST_F(QueueScene, LinesBecomeCameraFacingRibbonsOfTheirWidth) {
    SceneObject* o = scene.CreateObject("Line");
    auto* line = o->AddComponent<LineRenderer>();
    line->positions = {{-1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 0, 0}};  // the repeated point adds nothing
    line->width = 0.2f;
    queue.Collect(scene, view);
    ASSERT_EQ(queue.effects.size(), 2u);
    for (const EffectQuad& q : queue.effects) {
        Vector3 across = q.corners[1].position - q.corners[0].position;
        EXPECT_NEAR(across.magnitude(), 0.2f, 1e-4f);
        // Facing the camera: the ribbon's width lies across the view, not along it.
        EXPECT_NEAR(Vector3::Dot(across.normalized(), view.forward), 0, 0.15f);
    }
    // Joined: the end of one segment is the start of the next.
    EXPECT_EQ(queue.effects[0].corners[2].position, queue.effects[1].corners[1].position);

    line->positions = {{0, 0, 0}};
    queue.Collect(scene, view);
    EXPECT_TRUE(queue.effects.empty());
}

TEST_F(QueueScene, ASeeThroughCasterKeepsItsShadowAndReceivesNone) {
    MeshRenderer* ground = Mesh(PrimitiveMesh::Cube, {0, -0.5f, 0}, Color::white());
    ground->transform().setLocalScale({20, 1, 20});
    MeshRenderer* balloon = Mesh(PrimitiveMesh::Sphere, {0, 1.5f, 0}, Color(1, 0.2f, 0.3f, 1));
    balloon->castShadow = true;
    queue.Collect(scene, view);
    ASSERT_EQ(queue.shadows.size(), 1u);
    const BlobShadow solid = queue.shadows[0];
    balloon->color.a = 0.45f;  // faded while it hangs in front of the character
    queue.Collect(scene, view);
    ASSERT_EQ(queue.shadows.size(), 1u);
    EXPECT_EQ(queue.shadows[0].centre, solid.centre);
    ground->color.a = 0.5f;  // a see-through surface takes no blob
    queue.Collect(scene, view);
    EXPECT_TRUE(queue.shadows.empty());
}

}  // namespace
