/*
 * Sets up a scene with a camera rig and two targets, runs physics steps by hand and checks where
 * the rig ends up. FramingPosition gives the goal, and the camera's own projection independently
 * shows whether the targets really fit the view. Viewport coordinates run from 0 to 1 with 0.5 in
 * the middle, which is what the edge checks rely on. Shakes are advanced by late updates and read
 * after a fixed step, so those tests have to run both.
 */
#include "platform/services/MultiTargetCamera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Time.h"
#include "platform/effects/CameraShake.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"

using namespace platform;

namespace {

class MultiTargetCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        // The active scene is a global that points at this fixture's member; TearDown clears it
        // before the scene is destroyed.
        Scene::SetActive(&scene);
        SceneObject* o = scene.CreateObject("Rig");
        o->transform().setPosition({0, 30, -40});
        cam = o->AddComponent<Camera>();
        cam->fieldOfView = 50;
        cam->setAspect(9.0f / 16.0f);
        rig = o->AddComponent<MultiTargetCamera>();
        rig->SetPitch(35);
        rig->SetYaw(10);
        a = scene.CreateObject("Player");
        b = scene.CreateObject("Ball");
        a->transform().setPosition({-1, 0, 0});
        b->transform().setPosition({2, 3, 12});
        // Plain pointers to the transforms. One test destroys a target and leaves its pointer in
        // this list on purpose.
        rig->targets = {&a->transform(), &b->transform()};
    }
    void TearDown() override { Scene::SetActive(nullptr); }

    // Physics steps as the frame loop runs them.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            // Each frame lasts exactly one fixed step, so n calls give n physics steps. No late
            // update runs here.
            Time::BeginFrame(Time::fixedDeltaTime());
            Time::BeginFixedStep();
            scene.RunFixedUpdate();
            Time::EndFixedStep();
        }
    }
    Vector3 position() const { return rig->transform().position(); }
    float DistanceToGoal() const {
        Vector3 goal;
        // The goal is worked out anew from the current targets on each call. EXPECT is used
        // because ASSERT can't return from a function that has a result.
        EXPECT_TRUE(rig->FramingPosition(goal));
        return Vector3::Distance(position(), goal);
    }

    Scene scene;
    Camera* cam = nullptr;
    MultiTargetCamera* rig = nullptr;
    SceneObject *a = nullptr, *b = nullptr;
};

TEST_F(MultiTargetCameraTest, SettlesWithBothTargetsInsideTheViewAndOneOnItsEdge) {
    Steps(400);
    EXPECT_LT(DistanceToGoal(), 1e-3f);
    EXPECT_LT(Quaternion::Angle(rig->transform().rotation(), Quaternion::Euler(35, 10, 0)), 1e-2f);
    // Largest distance of a target from the view's centre on either axis. A point at x 1.0 and y
    // 0.3 gives 0.5 and 0.2, so 0.5 means it touches an edge.
    float widest = 0;
    for (SceneObject* t : {a, b}) {
        Vector3 vp = cam->WorldToViewportPoint(t->transform().position());
        SCOPED_TRACE(vp);
        // Points behind the camera can also project into the 0 to 1 range, so depth is checked
        // first.
        EXPECT_GT(vp.z, 0);
        EXPECT_GE(vp.x, -1e-3f);
        EXPECT_LE(vp.x, 1 + 1e-3f);
        EXPECT_GE(vp.y, -1e-3f);
        EXPECT_LE(vp.y, 1 + 1e-3f);
        widest = std::max({widest, std::fabs(vp.x - 0.5f), std::fabs(vp.y - 0.5f)});
    }
    EXPECT_NEAR(widest, 0.5f, 1e-2f);  // framed tightly, not merely somewhere far away
}

TEST_F(MultiTargetCameraTest, EachPaddingAddsRoomOnItsOwnSideOfTheView) {
    // Looking straight down +z at targets on one depth, so view sides are world axes.
    rig->SetPitch(0);
    rig->SetYaw(0);
    // The targets now span x from -1 to 2 and y from 0 to 3.
    a->transform().setPosition({-1, 0, 10});
    b->transform().setPosition({2, 3, 10});
    Vector3 bare;
    ASSERT_TRUE(rig->FramingPosition(bare));
    struct Case {
        const char* side;
        void (*set)(MultiTargetCamera&, float);
        // For the left side this is x = -1 - 20 = -21.
        Vector3 paddedEdge;  // the targets' outermost point on that side, moved out by the padding
        int axis;            // 0: across the view, 1: up it
        float edge;          // where that point must land in the viewport
    } cases[] = {{"left", [](MultiTargetCamera& r, float v) { r.SetPaddingLeft(v); }, {-1 - 20, 0, 10}, 0, 0.0f},
                 {"right", [](MultiTargetCamera& r, float v) { r.SetPaddingRight(v); }, {2 + 20, 3, 10}, 0, 1.0f},
                 {"up", [](MultiTargetCamera& r, float v) { r.SetPaddingUp(v); }, {2, 3 + 20, 10}, 1, 1.0f},
                 {"down", [](MultiTargetCamera& r, float v) { r.SetPaddingDown(v); }, {-1, 0 - 20, 10}, 1, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        // Padding 20 stretches one axis from 3 to 23 units, so that axis decides the distance and
        // its outer points land right on the view's edges.
        c.set(*rig, 20);
        Vector3 padded;
        ASSERT_TRUE(rig->FramingPosition(padded));
        // (0.5, 1.5, 10) is the midpoint of the two targets; padding must move the camera clearly
        // farther from it.
        EXPECT_GT(Vector3::Distance(padded, {0.5f, 1.5f, 10}), Vector3::Distance(bare, {0.5f, 1.5f, 10}) + 1);
        // The rig is placed by hand, since no steps run that would move it to the goal.
        rig->transform().setPosition(padded);
        rig->transform().setRotation(rig->ViewRotation());
        Vector3 vp = cam->WorldToViewportPoint(c.paddedEdge);
        EXPECT_NEAR(c.axis == 0 ? vp.x : vp.y, c.edge, 1e-3f);
        for (SceneObject* t : {a, b}) {  // the targets themselves keep clear of that edge
            Vector3 tv = cam->WorldToViewportPoint(t->transform().position());
            EXPECT_GT(std::fabs((c.axis == 0 ? tv.x : tv.y) - c.edge), 0.1f);
        }
        // Back to zero, so the next case pads its own side only.
        c.set(*rig, 0);
    }
}

TEST_F(MultiTargetCameraTest, ASmallerSmoothTimeConvergesSooner) {
    // Returns the number of steps until 1% of the starting distance is left, for example 0.2 of
    // 20, or -1 if 2000 steps are not enough.
    auto stepsToSettle = [&](float smoothTime) {
        rig->transform().setPosition({0, 30, -40});
        rig->SetMoveSmoothTime(smoothTime);
        Steps(1);  // takes the start over (the rig was moved by hand)
        float start = DistanceToGoal();
        EXPECT_GT(start, 1);
        for (int n = 1; n <= 2000; ++n) {
            float before = DistanceToGoal();
            Steps(1);
            EXPECT_LE(DistanceToGoal(), before + 1e-4f);  // never moves away
            if (DistanceToGoal() < 0.01f * start) return n;
        }
        return -1;
    };
    int quick = stepsToSettle(0.1f);
    int slow = stepsToSettle(0.5f);
    // Without these checks a quick of -1, meaning it never settled, would pass as smaller than
    // slow.
    ASSERT_GT(quick, 0);
    ASSERT_GT(slow, 0);
    EXPECT_LT(quick, slow);
    EXPECT_GT(quick, 1);  // smoothed, not a jump
}

TEST_F(MultiTargetCameraTest, DestroyedTargetsAreLeftOutAndNoTargetsLeaveTheRigWhereItIs) {
    // A lone target still gets a view around it.
    rig->SetPaddingLeft(2);
    // A single point has no extent, so the padding alone gives the view its size: 4 by 4 units
    // around the target.
    rig->SetPaddingRight(2);
    rig->SetPaddingUp(2);
    rig->SetPaddingDown(2);
    Steps(300);
    Vector3 two = position();
    scene.Destroy(*b);
    // Destroy is followed by the flush so that the object is really gone before the next steps.
    scene.FlushDestroyed();
    Steps(300);
    Vector3 one = position();
    EXPECT_GT(Vector3::Distance(two, one), 1);
    Vector3 centred = cam->WorldToViewportPoint(a->transform().position());
    EXPECT_NEAR(centred.x, 0.5f, 1e-3f);
    EXPECT_NEAR(centred.y, 0.5f, 1e-3f);
    rig->targets.clear();
    Steps(50);
    // Exact equality is meant: with no targets the rig must not drift at all.
    EXPECT_EQ(position(), one);
}

TEST_F(MultiTargetCameraTest, AShakeRequestOffsetsTheRigForItsDurationOnly) {
    Steps(400);
    Vector3 rest = position();
    CameraShake::Shake({0.5f, 0.3f, 20});
    float biggest = 0;
    for (int i = 0; i < 5; ++i) {
        Time::BeginFrame(0.02f);
        // The late update advances the shake, and the fixed step after it moves the rig by the
        // resulting offset.
        scene.RunLateUpdate();
        Steps(1);
        biggest = std::max(biggest, Vector3::Distance(position(), rest));
    }
    EXPECT_GT(biggest, 0.05f);
    // An offset of up to 0.5 on each of two perpendicular axes has length at most 0.5 times the
    // root of 2, about 0.707.
    EXPECT_LE(biggest, 0.5f * std::sqrt(2.0f) + 1e-4f);
    for (int i = 0; i < 30; ++i) {
        Time::BeginFrame(0.02f);
        scene.RunLateUpdate();
    }
    // The loop above runs no fixed steps, so this one is needed to bring the rig back to rest.
    Steps(1);
    EXPECT_LT(Vector3::Distance(position(), rest), 1e-4f);

    CameraShake::Shake({0.5f, 10, 20});
    // One frame gets the long shake going, so that Stop has something to end.
    Time::BeginFrame(0.02f);
    scene.RunLateUpdate();
    CameraShake::Stop();
    Steps(1);
    EXPECT_LT(Vector3::Distance(position(), rest), 1e-4f);
}

}  // namespace
