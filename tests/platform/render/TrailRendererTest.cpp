/*
 * Flies an object through a scene frame by frame on a hand-driven clock and checks the trail it
 * leaves. Each test calls the fixture's Fly to advance time, position and scene updates together,
 * then reads the trail's points through Streak or the quads that a RenderQueue collects from them.
 * The clock and the active scene are global state, so the fixture sets both before each test and
 * clears them after it.
 */
#include "platform/render/TrailRenderer.h"

#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/render/RenderQueue.h"
#include "platform/scene/Scene.h"

using namespace platform;

namespace {

// A ball flying along +x at 10 units a second, one LateUpdate per 1/60 s frame.
class Trails : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Scene::SetActive(&scene);
        ball = scene.CreateObject("Ball");
        trail = ball->AddComponent<TrailRenderer>();
        trail->time = 0.2f;
        trail->startWidth = 0.4f;
        trail->endWidth = 0;
        trail->startColor = {1, 0, 1, 1};
        trail->endColor = {1, 0, 1, 0};
        trail->minVertexDistance = 0.05f;
    }
    void TearDown() override {
        // The scene is a member of the fixture and dies with it, so the global pointer is cleared
        // first.
        Scene::SetActive(nullptr);
        Time::Reset();
    }
    void Fly(int frames, float speed = 10) {
        for (int i = 0; i < frames; ++i) {
            Time::BeginFrame(1 / 60.0);
            // Moving before the updates lets LateUpdate see this frame's position, so the streak's
            // front matches the ball exactly. At the default speed a step is 10 / 60 = 0.167
            // units, well over minVertexDistance.
            ball->transform().setPosition(ball->transform().position() + Vector3{speed / 60.0f, 0, 0});
            scene.RunStartAndUpdate();
            scene.RunLateUpdate();
        }
    }
    Scene scene;
    SceneObject* ball = nullptr;
    TrailRenderer* trail = nullptr;
};

TEST_F(Trails, AStreakRunsFromTheBallBackOverItsLastFractionOfASecondAndFadesWithAge) {
    Fly(60);  // one second: only the last 0.2 s are kept
    const auto streak = trail->Streak();
    ASSERT_GE(streak.size(), 2u);
    const float x = ball->transform().position().x;
    EXPECT_FLOAT_EQ(streak.front().position.x, x);
    EXPECT_NEAR(streak.front().width, 0.4f, 1e-4f);
    EXPECT_NEAR(streak.front().color.a, 1.0f, 1e-4f);
    EXPECT_GE(streak.back().position.x, x - 10 * 0.2f - 1e-3f) << "no point older than 0.2 s";
    EXPECT_LE(streak.back().position.x, x - 10 * 0.15f) << "the streak covers most of 0.2 s";
    // Points run from newest to oldest; the strict comparison on x also rules out duplicates.
    for (std::size_t i = 1; i < streak.size(); ++i) {
        EXPECT_LT(streak[i].position.x, streak[i - 1].position.x);
        EXPECT_LE(streak[i].width, streak[i - 1].width);
        EXPECT_LE(streak[i].color.a, streak[i - 1].color.a);
    }
}

TEST_F(Trails, ABallAtRestLeavesNoStreakAndABallBackFromInactivityStartsAFreshOne) {
    Fly(30, 0);
    EXPECT_TRUE(trail->Streak().empty());
    Fly(30);
    ASSERT_FALSE(trail->Streak().empty());
    ball->SetActive(false);
    ball->transform().setPosition({50, 0, 0});
    ball->SetActive(true);
    EXPECT_TRUE(trail->Streak().empty()) << "no streak across the jump";
    Fly(5);
    // Points from before the jump lie at x = 5 or less, so a leftover one would fail here.
    for (const auto& v : trail->Streak()) EXPECT_GT(v.position.x, 49.9f);
}

TEST_F(Trails, TheWorldQueueDrawsTheStreakAsOneRibbonOfShrinkingWidth) {
    Fly(30);
    const auto streak = trail->Streak();
    RenderQueue queue;
    queue.Collect(scene, MakeRenderView({0, 0, -10}, Quaternion::identity(), 60, 0.3f, 100, 540, 960));
    // The last segment ends at zero width and no colour; every other one is drawn.
    ASSERT_EQ(queue.effects.size(), streak.size() - 1);
    float widest = 0;
    for (const EffectQuad& q : queue.effects) {
        // Corners 0 and 1 span the edge nearer the ball, 3 and 2 the older edge.
        float head = (q.corners[1].position - q.corners[0].position).magnitude();
        float tail = (q.corners[2].position - q.corners[3].position).magnitude();
        EXPECT_LE(tail, head + 1e-4f);
        widest = std::max(widest, head);
    }
    EXPECT_NEAR(widest, 0.4f, 1e-3f);
}

}  // namespace
