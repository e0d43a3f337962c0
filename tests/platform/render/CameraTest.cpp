/*
 * Checks the camera's conversions between world, viewport and screen, how its matrices and aspect
 * follow changes, which camera counts as the main one, and the screen rectangles measured round
 * objects. The fixture gives each test its own scene with one camera and a 540 by 960 screen; the
 * active scene and the screen size are static state, put back afterwards. Results that could go
 * stale are tested by reading, changing and reading again, against an answer worked out afresh: a
 * new twin camera, a full walk of the children, or a loop over every vertex.
 */
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <random>
#include <utility>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"

using namespace platform;

namespace {

// Compares part by part, so a failure names the axis that is off; the tolerance is absolute and
// applies to each axis alone.
void ExpectNear(Vector3 a, Vector3 b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scene::SetActive(&scene);
        // The size is shared by all cameras and outlives a test, so it is set here rather than
        // taken from whatever ran before.
        Camera::SetScreenSize(540, 960);
        // Created before anything a test adds, which makes this the earliest camera in the scene;
        // the main camera test relies on that.
        eye = scene.CreateObject("Eye");
        cam = eye->AddComponent<Camera>();
    }
    void TearDown() override {
        Camera::SetScreenSize(540, 960);
        // The scene is a member and is destroyed after this call, so the active pointer has to be
        // cleared now or it would dangle.
        Scene::SetActive(nullptr);
    }
    Scene scene;
    SceneObject* eye = nullptr;
    Camera* cam = nullptr;
};

TEST_F(CameraTest, WorldAndViewportPointsRoundTripFromAnyPose) {
    struct Pose {
        Vector3 position, euler;
        float fov;
    } poses[] = {{{0, 0, 0}, {0, 0, 0}, 60}, {{3, 8, -12}, {35, 20, 0}, 50}, {{-4, 2, 7}, {-10, 200, 15}, 75}};
    // The centre, corners, and points on and off the screen, each with a depth above 0: at depth 0
    // they would all fall on the eye itself and could not be told apart on the way back.
    Vector3 viewports[] = {{0.5f, 0.5f, 10}, {0, 0, 1}, {1, 1, 25}, {0.2f, 0.9f, 3.5f}, {1.3f, -0.2f, 8}};
    for (const Pose& pose : poses)
        for (Vector3 vp : viewports) {
            SCOPED_TRACE(::testing::Message() << pose.position << " " << vp);
            eye->transform().setPosition(pose.position);
            eye->transform().setEulerAngles(pose.euler);
            cam->fieldOfView = pose.fov;
            Vector3 world = cam->ViewportToWorldPoint(vp);
            ExpectNear(cam->WorldToViewportPoint(world), vp, 1e-3f);
            // z is the distance along the camera's forward.
            EXPECT_NEAR(Vector3::Dot(world - pose.position, eye->transform().forward()), vp.z, 1e-3f);
        }
}

// The view and projection follow every change made after a read (the camera's own moves, a
// parent's, its lens, the screen), to the bit of a camera that never read them before.
TEST_F(CameraTest, ViewAndProjectionFollowEveryChangeAfterARead) {
    SceneObject* rig = scene.CreateObject("Rig");
    eye->transform().SetParent(&rig->transform());
    eye->transform().setLocalPosition({0, 2, -6});
    // Compares bytes rather than values, because == takes 0 and -0 as equal and could hide a stale
    // matrix in the case that only flips a zero's sign.
    auto bits = [](const Matrix4x4& a, const Matrix4x4& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    // The changes build on each other and are not undone between cases, so their order matters:
    // the aspect has to be reset before the screen is resized, or the set value of 1.5 would hide
    // the new size.
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"nothing", [] {}},
        {"moved", [&] { eye->transform().setLocalPosition({0.5f, 2, -6}); }},
        {"turned", [&] { eye->transform().setLocalEulerAngles({12, -30, 0}); }},
        {"its parent moved", [&] { rig->transform().setPosition({0, 0, 40}); }},
        {"its parent turned", [&] { rig->transform().setEulerAngles({0, 90, 0}); }},
        {"moved by a zero's sign", [&] { eye->transform().setLocalPosition({-0.0f, 2, -6}); }},
        {"field of view", [&] { cam->fieldOfView = 45; }},
        {"near plane", [&] { cam->nearClipPlane = 1; }},
        {"far plane", [&] { cam->farClipPlane = 300; }},
        {"aspect set", [&] { cam->setAspect(1.5f); }},
        {"aspect reset", [&] { cam->ResetAspect(); }},
        {"screen resized", [] { Camera::SetScreenSize(1080, 1200); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        (void)cam->worldToCameraMatrix();
        (void)cam->projectionMatrix();
        // Comes after both matrices were read, so a result kept from that read is wrong unless the
        // camera notices the change.
        c.change();
        SceneObject* twin = scene.CreateObject("Twin");
        // The twin has no parent and takes the eye's world pose directly; being new, it has no
        // earlier read that could colour its matrices.
        twin->transform().setPosition(eye->transform().position());
        twin->transform().setRotation(eye->transform().rotation());
        auto* fresh = twin->AddComponent<Camera>();
        fresh->fieldOfView = cam->fieldOfView;
        fresh->nearClipPlane = cam->nearClipPlane;
        fresh->farClipPlane = cam->farClipPlane;
        // Hands over the aspect in force now, whether it was set or comes from the screen.
        fresh->setAspect(cam->aspect());
        EXPECT_TRUE(bits(cam->worldToCameraMatrix(), fresh->worldToCameraMatrix()));
        EXPECT_TRUE(bits(cam->projectionMatrix(), fresh->projectionMatrix()));
        scene.Destroy(*twin);
    }
}

// A kept list of an object's meshes is the walk's list after any change of what lies below it.
TEST_F(CameraTest, AMeshListFollowsEveryChangeBelowItsObject) {
    // Holder > Figure > Arm > Hand gives changes a place above the listed object as well as at
    // several depths below it. Elsewhere starts outside the tree and is brought in later.
    SceneObject* holder = scene.CreateObject("Holder");
    SceneObject* figure = scene.CreateObject("Figure", &holder->transform());
    SceneObject* arm = scene.CreateObject("Arm", &figure->transform());
    SceneObject* hand = scene.CreateObject("Hand", &arm->transform());
    SceneObject* elsewhere = scene.CreateObject("Elsewhere");
    figure->AddComponent<MeshRenderer>();
    MeshRenderer* armMesh = arm->AddComponent<MeshRenderer>();
    hand->AddComponent<MeshRenderer>();
    MeshRenderer* loose = elsewhere->AddComponent<MeshRenderer>();
    // Filled in by one change and used by later ones, so the lambdas capture it by reference and
    // the changes must run in the order given.
    SceneObject* made = nullptr;
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"nothing", [] {}},
        {"a mesh added", [&] { hand->AddComponent<MeshRenderer>(); }},
        {"an object made below", [&] { made = scene.CreateObject("Made", &hand->transform()); }},
        {"a mesh on it", [&] { made->AddComponent<MeshRenderer>(); }},
        {"a part switched off", [&] { arm->SetActive(false); }},
        {"and on", [&] { arm->SetActive(true); }},
        {"the holder switched off", [&] { holder->SetActive(false); }},
        {"and on", [&] { holder->SetActive(true); }},
        {"a mesh destroyed", [&] { scene.Destroy(*armMesh); }},
        {"the frame's destroys done", [&] { scene.FlushDestroyed(); }},
        {"a part destroyed", [&] { scene.Destroy(*made); }},
        {"and freed", [&] { scene.FlushDestroyed(); }},
        {"a mesh brought in", [&] { elsewhere->transform().SetParent(&figure->transform()); }},
        {"a part taken out", [&] { hand->transform().SetParent(nullptr); }},
        {"a mesh switched off (still listed)", [&] { loose->setEnabled(false); }},
    };
    // One list lives through all the changes; a new one for each would have nothing kept that
    // could go stale.
    MeshList kept;
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        (void)kept.Of(*figure);
        c.change();
        std::vector<const MeshRenderer*> walked;
        figure->ForEachInChildren<MeshRenderer>([&](const MeshRenderer* mr) { walked.push_back(mr); });
        // The order of the meshes counts too. Some rounds fall between a Destroy and its flush,
        // where the list and the walk must agree on whether the mesh is still there.
        EXPECT_EQ(kept.Of(*figure), walked);
    }
    // By now Elsewhere hangs below Figure and its single mesh is switched off, yet it is still
    // listed.
    EXPECT_EQ(kept.Of(*elsewhere).size(), 1u);  // another object's list is its own
}

TEST_F(CameraTest, TheViewportSpansTheFieldOfViewAndTheAspect) {
    // Off the origin, so a view that ignored the eye's height would be 1 / (2 * 4) = 0.125 off in
    // y at depth 4.
    eye->transform().setPosition({0, 1, 0});
    cam->fieldOfView = 90;  // tan(45) = 1: at distance d the view reaches d up and d * aspect across
    cam->setAspect(0.5f);
    ExpectNear(cam->WorldToViewportPoint({0, 1, 4}), {0.5f, 0.5f, 4}, 1e-5f);
    ExpectNear(cam->WorldToViewportPoint({0, 5, 4}), {0.5f, 1, 4}, 1e-5f);   // top edge
    ExpectNear(cam->WorldToViewportPoint({2, 1, 4}), {1, 0.5f, 4}, 1e-5f);   // right edge
    ExpectNear(cam->WorldToViewportPoint({-2, -3, 4}), {0, 0, 4}, 1e-5f);    // bottom left
    EXPECT_LT(cam->WorldToViewportPoint({0, 1, -4}).z, 0);                   // behind
}

TEST_F(CameraTest, AspectFollowsTheScreenUnlessSet) {
    Camera::SetScreenSize(600, 1200);
    EXPECT_FLOAT_EQ(cam->aspect(), 0.5f);
    cam->setAspect(2);
    EXPECT_FLOAT_EQ(cam->aspect(), 2);
    cam->ResetAspect();
    Camera::SetScreenSize(1000, 500);
    EXPECT_FLOAT_EQ(cam->aspect(), 2);
    // A size of 0 or less becomes 1 on that axis, which keeps a zero height from ever being the
    // divisor of the aspect.
    Camera::SetScreenSize(0, -5);
    EXPECT_EQ(Camera::ScreenSize(), Vector2(1, 1));
}

TEST_F(CameraTest, ScreenPixelsMapToTheViewport) {
    Camera::SetScreenSize(540, 960);
    // 270 / 540 = 0.5 and 240 / 960 = 0.25; the depth passes through unchanged.
    ExpectNear(cam->ScreenToViewportPoint({270, 240, 7}), {0.5f, 0.25f, 7}, 1e-6f);
    ExpectNear(cam->ViewportToScreenPoint({1, 1, 2}), {540, 960, 2}, 1e-4f);
    eye->transform().setPosition({1, 2, 3});
    Vector3 world{2, 1, 9};
    ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(world)), world, 1e-3f);
}

TEST_F(CameraTest, MainIsTheFirstActiveEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);  // untagged
    SceneObject* off = scene.CreateObject("Off");
    // Tagged but disabled, while the next one is tagged on an inactive object: main() has to pass
    // over both although they come before the wanted camera.
    off->tag = "MainCamera";
    auto* disabled = off->AddComponent<Camera>();
    disabled->setEnabled(false);
    SceneObject* hidden = scene.CreateObject("Hidden");
    hidden->tag = "MainCamera";
    hidden->AddComponent<Camera>();
    hidden->SetActive(false);
    SceneObject* first = scene.CreateObject("First");
    first->tag = "MainCamera";
    auto* wanted = first->AddComponent<Camera>();
    SceneObject* second = scene.CreateObject("Second");
    second->tag = "MainCamera";
    second->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), wanted);
    // Tagged last but still chosen, since the pick goes by place in the scene and not by when the
    // tag was set.
    eye->tag = "MainCamera";
    EXPECT_EQ(Camera::main(), cam);  // earlier in the scene
    // With no active scene there is nowhere to look, so the result is null although tagged cameras
    // still exist.
    Scene::SetActive(nullptr);
    EXPECT_EQ(Camera::main(), nullptr);
}

// A thin board of `size` (x, y) facing the camera at `at`, as a child of `parent`.
MeshRenderer* Board(Scene& scene, SceneObject* parent, Vector3 at, Vector2 size) {
    SceneObject* o = scene.CreateObject("Board", parent ? &parent->transform() : nullptr);
    o->transform().setPosition(at);
    // The default mesh is one unit across, so the scale is the size in units. At this thickness
    // the front face is only 0.0005 nearer, far too little to shift an edge by the half pixel the
    // tests allow.
    o->transform().setLocalScale({size.x, size.y, 0.001f});
    return o->AddComponent<MeshRenderer>();
}

// The camera at the origin looks down +z with a 60 degree field on 540x960: one world unit at
// 10 units away spans 960 / (2 * 10 * tan 30) = 83.14 px.
TEST_F(CameraTest, AnObjectsScreenRectangleSpansItsDrawnMeshes) {
    constexpr float kPxPerUnitAt10 = 83.138f;
    struct Case {
        const char* name;
        std::vector<std::pair<Vector3, Vector2>> boards;  // under one root
        bool seen;
        ScreenRect want;
    };
    // Edges are units * 83.14 away from the screen's centre at (270, 480). The clipped board
    // covers 5 to 7 units up, while the screen ends at 480 / 83.14 = 5.77, so its top becomes 960.
    // A board at x 30 is far past the 270 / 83.14 = 3.25 units visible to each side.
    const Case cases[] = {
        {"a 2-unit board, centred", {{{0, 0, 10}, {1, 2}}}, true,
         {{270 - 0.5f * kPxPerUnitAt10, 480 - kPxPerUnitAt10}, {270 + 0.5f * kPxPerUnitAt10, 480 + kPxPerUnitAt10}}},
        {"twice as far, half as tall", {{{0, 0, 20}, {1, 2}}}, true,
         {{270 - 0.25f * kPxPerUnitAt10, 480 - 0.5f * kPxPerUnitAt10},
          {270 + 0.25f * kPxPerUnitAt10, 480 + 0.5f * kPxPerUnitAt10}}},
        {"two parts: the box around both", {{{-1, 0, 10}, {1, 1}}, {{1, 2, 10}, {1, 1}}}, true,
         {{270 - 1.5f * kPxPerUnitAt10, 480 - 0.5f * kPxPerUnitAt10},
          {270 + 1.5f * kPxPerUnitAt10, 480 + 2.5f * kPxPerUnitAt10}}},
        {"past the top edge: clipped to the screen", {{{0, 6, 10}, {1, 2}}}, true,
         {{270 - 0.5f * kPxPerUnitAt10, 480 + 5 * kPxPerUnitAt10}, {270 + 0.5f * kPxPerUnitAt10, 960}}},
        {"behind the camera", {{{0, 0, -10}, {1, 2}}}, false, {}},
        {"beside the screen", {{{30, 0, 10}, {1, 2}}}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene and camera for each case, so nothing carries over from the one before.
        Scene local;
        Scene::SetActive(&local);
        SceneObject* e = local.CreateObject("Eye");
        Camera* camera = e->AddComponent<Camera>();
        SceneObject* root = local.CreateObject("Root");
        for (const auto& [at, size] : c.boards) Board(local, root, at, size);
        ScreenRect r;
        ASSERT_EQ(camera->ScreenRectOf(*root, r), c.seen);
        // Nothing was seen, so there is no rectangle to compare.
        if (!c.seen) continue;
        EXPECT_NEAR(r.min.x, c.want.min.x, 0.5f);
        EXPECT_NEAR(r.min.y, c.want.min.y, 0.5f);
        EXPECT_NEAR(r.max.x, c.want.max.x, 0.5f);
        EXPECT_NEAR(r.max.y, c.want.max.y, 0.5f);
    }
    // The last case's scene is gone by now, so the active pointer goes back to the fixture's.
    Scene::SetActive(&scene);
}

TEST_F(CameraTest, AScreenRectangleLeavesOutWhatIsNotDrawn) {
    SceneObject* root = scene.CreateObject("Root");
    Board(scene, root, {0, 0, 10}, {1, 2});
    // Each of the three further boards would stretch the rectangle if it counted: those at y 4 and
    // -4 reach 4.5 units up or down and the one at x 3 reaches 3.5 to the right, against 1 and 0.5
    // for the board that is drawn.
    Board(scene, root, {0, 4, 10}, {1, 1})->setEnabled(false);
    Board(scene, root, {0, -4, 10}, {1, 1})->color = Color::clear();
    MeshRenderer* hidden = Board(scene, root, {3, 0, 10}, {1, 1});
    hidden->gameObject().SetActive(false);
    ScreenRect r;
    ASSERT_TRUE(cam->ScreenRectOf(*root, r));
    EXPECT_NEAR(r.height(), 2 * 83.138f, 0.5f);
    EXPECT_NEAR(r.width(), 83.138f, 0.5f);
    SceneObject* empty = scene.CreateObject("Empty");
    // An object with no meshes gives false, like one that is out of view.
    EXPECT_FALSE(cam->ScreenRectOf(*empty, r));
}

// The rectangle is the one every vertex of every drawn part gives, to the last bit, however the
// parts lie: skipping parts inside the others and repeated positions must never change it. The
// cheap bounds hold it.
TEST_F(CameraTest, AScreenRectangleIsExactlyTheOneOfEveryVertex) {
    const PrimitiveMesh kinds[] = {PrimitiveMesh::Sphere, PrimitiveMesh::Capsule, PrimitiveMesh::Cube,
                                   PrimitiveMesh::Cylinder, PrimitiveMesh::Cone};
    // A fixed seed, so a failing figure number names the same figure when the test is run again.
    // The draws sit in braced lists, which are evaluated left to right, so their order is fixed
    // too.
    std::mt19937 random(7);
    auto in = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    for (int figure = 0; figure < 40; ++figure) {
        SCOPED_TRACE(figure);
        SceneObject* root = scene.CreateObject("Figure");
        // Near enough, some figures, that parts cross the near plane or leave the screen.
        root->transform().setPosition({in(-3, 3), in(-3, 3), in(figure % 4 == 0 ? 0.2f : 4, 14)});
        root->transform().setEulerAngles({in(0, 360), in(0, 360), in(0, 360)});
        std::vector<MeshRenderer*> parts;
        // One to nine parts, taking the five kinds in turn, so from the sixth part on a kind comes
        // up again at another pose and scale.
        for (int i = 0; i < 1 + figure % 9; ++i) {
            SceneObject* part = scene.CreateObject("Part", &root->transform());
            part->transform().setLocalPosition({in(-1, 1), in(-1, 1), in(-1, 1)});
            part->transform().setLocalEulerAngles({in(0, 360), in(0, 360), in(0, 360)});
            part->transform().setLocalScale({in(0.1f, 2), in(0.1f, 2), in(0.1f, 2)});
            MeshRenderer* mr = part->AddComponent<MeshRenderer>();
            mr->mesh = kinds[static_cast<std::size_t>(i) % std::size(kinds)];
            parts.push_back(mr);
        }
        bool any = false;
        ScreenRect want;
        const Matrix4x4 worldToView = cam->worldToCameraMatrix(), projection = cam->projectionMatrix();
        for (MeshRenderer* mr : parts) {
            // Model and view are joined first and the projection is applied to the resulting
            // point, because the last checks want equal floats and another grouping could round
            // differently.
            const Matrix4x4 toView = worldToView * mr->transform().localToWorldMatrix();
            for (const MeshVertex& v : PrimitiveMeshData(mr->mesh).vertices) {
                const Vector3 view = toView.MultiplyPoint3x4(v.position);
                // The view looks down -z, so -view.z is the distance in front of the eye. Vertices
                // nearer than the near plane are dropped one by one, and no new points are made
                // where an edge crosses the plane.
                if (-view.z < cam->nearClipPlane) continue;
                const Vector3 ndc = projection.MultiplyPoint(view);
                // Takes -1..1 to pixels: 0 becomes 0.5 * 540 = 270 across, and 1 becomes 960 at
                // the top.
                const Vector2 p{(ndc.x * 0.5f + 0.5f) * 540, (ndc.y * 0.5f + 0.5f) * 960};
                // The first point sets both corners, so no made-up starting value can widen the
                // rectangle.
                want.min = any ? Vector2::Min(want.min, p) : p;
                want.max = any ? Vector2::Max(want.max, p) : p;
                any = true;
            }
        }
        // Clipped only after all points are gathered. A figure wholly to the right, say from 600
        // to 700, ends with min 600 and max 540, which the next check takes as not seen.
        want.min = Vector2::Max(want.min, Vector2{0, 0});
        want.max = Vector2::Min(want.max, Vector2{540, 960});
        const bool seen = any && want.max.x > want.min.x && want.max.y > want.min.y;
        ScreenRect r;
        ASSERT_EQ(cam->ScreenRectOf(*root, r), seen);
        // The cheap bounds hold the exact rectangle, and are known whenever no part reaches
        // behind the eye (only the near figures come that close); the points that gave it its
        // edges, projected again, make a rectangle inside it.
        ScreenRectEdges edges;
        // Measures again, this time also collecting the points that set the edges, for the bounds
        // below to project.
        cam->ScreenRectOf(*root, r, &edges);
        const ScreenBounds b = cam->ScreenBoundsOf(*root, &edges);
        if (b.known) {
            // The bounds may claim to see something where the exact rectangle finds nothing, but
            // not the other way round.
            EXPECT_TRUE(!seen || b.seen) << "bounds off the screen round a rectangle on it";
            if (seen && b.seen) {
                EXPECT_LE(b.outer.min.x, r.min.x);
                EXPECT_LE(b.outer.min.y, r.min.y);
                EXPECT_GE(b.outer.max.x, r.max.x);
                EXPECT_GE(b.outer.max.y, r.max.y);
            }
        } else {
            EXPECT_EQ(figure % 4, 0) << "no bounds for a figure well in front of the eye";
        }
        if (seen) {
            EXPECT_EQ(b.inner.min.x, r.min.x) << "the edge points, projected again, are the edges";
            EXPECT_EQ(b.inner.min.y, r.min.y);
            EXPECT_EQ(b.inner.max.x, r.max.x);
            EXPECT_EQ(b.inner.max.y, r.max.y);
        }
        // Moved since, the same points still lie inside the rectangle measured now.
        root->transform().setPosition(root->transform().position() + Vector3{0.3f, -0.2f, 0.5f});
        root->transform().setEulerAngles(root->transform().eulerAngles() + Vector3{7, 11, 3});
        ScreenRect moved;
        // Still uses the edge points taken before the move: they belong to the figure and move
        // with it, so their rectangle cannot reach outside the new one.
        const ScreenBounds after = cam->ScreenBoundsOf(*root, &edges);
        if (cam->ScreenRectOf(*root, moved) && after.inner.width() > 0) {
            EXPECT_GE(after.inner.min.x, moved.min.x);
            EXPECT_GE(after.inner.min.y, moved.min.y);
            EXPECT_LE(after.inner.max.x, moved.max.x);
            EXPECT_LE(after.inner.max.y, moved.max.y);
        } else {
            EXPECT_EQ(after.inner.width() * after.inner.height(), 0) << "an inner rectangle round nothing seen";
        }
        // Comes after the bounds checks so that figures off the screen go through those as well;
        // only the edges below need a rectangle to compare.
        if (!seen) continue;
        // No tolerance: a part wrongly skipped for lying inside the others would fail here even if
        // it stuck out by the smallest float step.
        EXPECT_EQ(r.min.x, want.min.x);
        EXPECT_EQ(r.min.y, want.min.y);
        EXPECT_EQ(r.max.x, want.max.x);
        EXPECT_EQ(r.max.y, want.max.y);
    }
}

TEST(ScreenRects, OverlapIsTheSharedArea) {
    const ScreenRect a{{0, 0}, {10, 10}};
    // The shared square runs from 5 to 10 on both axes, 5 * 5 = 25.
    EXPECT_FLOAT_EQ(a.OverlapArea({{5, 5}, {20, 20}}), 25);
    EXPECT_FLOAT_EQ(a.OverlapArea({{2, 2}, {4, 4}}), 4);
    EXPECT_FLOAT_EQ(a.OverlapArea({{10, 0}, {20, 10}}), 0);  // touching edges share nothing
    // Apart on both axes: the overlaps are 10 - 11 = -1 each, and multiplying them without a floor
    // at 0 would give an area of 1.
    EXPECT_FLOAT_EQ(a.OverlapArea({{11, 11}, {20, 20}}), 0);
}

}  // namespace
