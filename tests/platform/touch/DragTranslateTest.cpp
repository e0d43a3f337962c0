/*
 * Checks how finger movement becomes object travel, first by calling Step directly with made-up
 * deltas, then by sending presses and moves through Touch into a live scene. Touch and the active
 * scene are global state, so the fixture sets them up before each scene test and clears them
 * afterwards.
 */
#include "platform/touch/DragTranslate.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/scene/Scene.h"
#include "platform/touch/Touch.h"

using namespace platform;

namespace {

Vector3 Travel(DragTranslate& d, int frames, Vector2 delta, bool dragging, float dt = 0.1f) {
    Vector3 sum;
    for (int i = 0; i < frames; ++i) sum += d.Step(delta, dragging, dt);
    return sum;
}

TEST(DragTranslateStep, InstantDampingFollowsTheFingerScaledBySensitivity) {
    DragTranslate d;
    d.Sensitivity = 2;
    Vector3 move = d.Step({100, -50}, true, 0.016f);
    EXPECT_FLOAT_EQ(move.x, 2.0f);
    EXPECT_FLOAT_EQ(move.y, -1.0f);
    EXPECT_FLOAT_EQ(move.z, 0.0f);
    EXPECT_EQ(d.remaining(), Vector3(0, 0, 0));
}

// Damping 10 over 0.1 s closes 1 - e^-1, about 0.632 of the 1 unit asked. The 60 still frames that
// follow must deliver the rest, so nothing is lost to smoothing.
TEST(DragTranslateStep, DampingCatchesUpGraduallyAndCompletely) {
    DragTranslate d;
    d.Damping = 10;
    Vector3 first = d.Step({100, 0}, true, 0.1f);
    EXPECT_NEAR(first.x, 1 - std::exp(-1.0f), 1e-5);  // e^-Damping per second of the gap is left
    Vector3 rest = Travel(d, 60, {0, 0}, true);
    EXPECT_NEAR(first.x + rest.x, 1.0f, 1e-4);
}

// With damping 5 the held step travels about 0.393, leaving a gap of 0.607; inertia 0.5 then lets
// about 0.303 more through after the lift, and inertia 0 stops at once.
TEST(DragTranslateStep, InertiaKeepsItsShareOfTheGapAfterTheLift) {
    for (float inertia : {0.0f, 0.5f, 1.0f}) {
        SCOPED_TRACE(inertia);
        DragTranslate d;
        d.Damping = 5;
        d.Inertia = inertia;
        Vector3 held = d.Step({100, 0}, true, 0.1f);  // 1 unit asked, part of it travelled
        float gap = 1 - held.x;
        Vector3 after = Travel(d, 200, {0, 0}, false);
        EXPECT_NEAR(after.x, gap * inertia, 1e-4);
    }
}

class DragTranslateInScene : public ::testing::Test {
protected:
    void SetUp() override {
        Touch::Reset();
        Touch::SetScreenSize(540, 960);  // scaled deltas are twice the pixels
        Touch::SetOverGuiQuery(nullptr);
        Scene::SetActive(&scene);
        obj = scene.CreateObject("Dragged");
        drag = obj->AddComponent<DragTranslate>();
    }
    void TearDown() override {
        Touch::SetOverGuiQuery(nullptr);
        Touch::Reset();
        Scene::SetActive(nullptr);
    }
    // Touch goes first so that components updated by the scene read this frame's fingers, not last
    // frame's.
    void Frame() {
        Touch::Update();
        scene.RunStartAndUpdate();
    }
    Scene scene;
    SceneObject* obj = nullptr;
    DragTranslate* drag = nullptr;
};

TEST_F(DragTranslateInScene, MovesItsObjectByTheFingersScaledMovement) {
    Touch::Press(0, {100, 100});
    Frame();
    Touch::Move(0, {150, 75});
    Frame();
    Vector3 p = obj->transform().position();
    EXPECT_FLOAT_EQ(p.x, 1.0f);   // 50 px = 100 scaled px = 1 unit
    EXPECT_FLOAT_EQ(p.y, -0.5f);
}

// The press at y = 100 is inside the UI area (y < 200) and decides for the whole touch.
TEST_F(DragTranslateInScene, AFingerThatCameDownOverUiDoesNotDrag) {
    Touch::SetOverGuiQuery([](Vector2 p) { return p.y < 200; });
    Touch::Press(0, {100, 100});
    Frame();
    Touch::Move(0, {300, 500});  // leaves the UI, still not a drag
    Frame();
    EXPECT_EQ(obj->transform().position(), Vector3(0, 0, 0));
}

}  // namespace
