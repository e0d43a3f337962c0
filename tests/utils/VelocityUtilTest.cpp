/*
 * Checks how a measurer turns the move of a watched transform between two updates into a motion
 * vector and a speed. The tests choose the step of each frame through the global clock and then
 * update the measurer, so the expected values follow from plain division.
 */
#include "utils/VelocityUtil.h"

#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/scene/Scene.h"

using Mirel::Utils::VelocityUtil;
using platform::Time;
using platform::Vector3;

namespace {

class VelocityUtilTest : public ::testing::Test {
protected:
    // The clock is shared by the whole test program, so it is reset on both sides of a test to
    // keep steps from leaking.
    void SetUp() override { Time::Reset(); }
    void TearDown() override { Time::Reset(); }

    // One measurement inside a frame of `dt` seconds.
    static void Measure(VelocityUtil& v, float dt) {
        Time::BeginFrame(dt);
        v.Update();
    }

    platform::Scene scene;
};

TEST_F(VelocityUtilTest, FirstMeasurementCountsFromTheWorldOrigin) {
    platform::Transform& t = scene.CreateObject("Watched")->transform();
    t.setPosition({3, 4, 0});
    VelocityUtil v(t);
    EXPECT_EQ(v.speed, 0);
    Measure(v, 0.02f);
    // The move is taken from (0, 0, 0), not from the place at construction: 3 / 0.02 = 150, 4 /
    // 0.02 = 200, and the length is 250.
    EXPECT_NEAR(v.Motion().x, 150, 1e-3f);
    EXPECT_NEAR(v.Motion().y, 200, 1e-3f);
    EXPECT_NEAR(v.speed, 250, 1e-3f);
}

TEST_F(VelocityUtilTest, LaterMeasurementsDivideTheMoveByTheirStep) {
    platform::Transform& t = scene.CreateObject("Watched")->transform();
    VelocityUtil v(t);
    Measure(v, 0.02f);
    t.setPosition({0, 0, 0.1f});
    Measure(v, 0.02f);
    EXPECT_NEAR(v.Motion().z, 5, 1e-4f);
    EXPECT_NEAR(v.speed, 5, 1e-4f);
    t.setPosition({0, -0.1f, 0.1f});
    Measure(v, 0.05f);
    // Only y moved this time: -0.1 / 0.05 = -2. The earlier z motion must be gone, and speed is a
    // length, so it is positive.
    EXPECT_NEAR(v.Motion().y, -2, 1e-4f);
    EXPECT_NEAR(v.speed, 2, 1e-4f);
}

TEST_F(VelocityUtilTest, AStepWithoutTimeMeasuresNothing) {
    platform::Transform& t = scene.CreateObject("Watched")->transform();
    VelocityUtil v(t);
    t.setPosition({0, 0, 0.1f});
    Measure(v, 0.02f);
    t.setPosition({0, 0, 1});
    Measure(v, 0);  // a paused frame
    // A zero step keeps the old speed, 0.1 / 0.02 = 5, and must not take in the new position, or
    // the 0.9 move would be lost to the next step.
    EXPECT_NEAR(v.speed, 5, 1e-4f);
    Measure(v, 0.02f);
    EXPECT_NEAR(v.speed, 0.9f / 0.02f, 1e-2f) << "the next step covers the whole move";
}

TEST_F(VelocityUtilTest, AWatchedTransformThatIsGoneIsReported) {
    platform::SceneObject* obj = scene.CreateObject("Watched");
    VelocityUtil v(obj->transform());
    scene.Destroy(*obj);
    scene.FlushDestroyed();
    Time::BeginFrame(0.02f);
    EXPECT_THROW(v.Update(), platform::MissingReferenceError);
}

}  // namespace
