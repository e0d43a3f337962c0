/*
 * Checks the ballistic solver by working out where a body flies with the velocity and time it
 * returns. Solve sets gravity and places two scene objects, then asks for the launch data;
 * PositionAt applies the constant-acceleration formula to that data. Gravity is global state that
 * outlives a test, so the fixture saves it before each test and puts it back afterwards.
 */
#include "utils/Launch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "platform/physics/PhysicsSettings.h"
#include "platform/scene/Scene.h"

namespace {

using _Game::Code::Utils::Launch;
using platform::PhysicsSettings;
using platform::Vector3;

// Two scene objects to launch between, under a chosen gravity (restored afterwards).
class LaunchFixture : public ::testing::Test {
protected:
    // Gravity has to be read here, before any Solve call overwrites it.
    void SetUp() override {
        savedGravity_ = PhysicsSettings::gravity();
        start_ = &scene_.CreateObject("Start")->transform();
        target_ = &scene_.CreateObject("Target")->transform();
    }
    void TearDown() override { PhysicsSettings::setGravity(savedGravity_); }

    // The arguments run from start to target, but CalculateLaunchData takes the target first and
    // the start second. Swapping them would reverse the horizontal velocity.
    Launch::LaunchData Solve(Vector3 from, Vector3 to, float height, float gravityY) {
        PhysicsSettings::setGravity({0, gravityY, 0});
        start_->setPosition(from);
        target_->setPosition(to);
        return Launch::CalculateLaunchData(*target_, *start_, height);
    }

    // Where a body launched with `data` from `from` is after `t` seconds under `gravityY`.
    static Vector3 PositionAt(const Launch::LaunchData& data, Vector3 from, float gravityY, float t) {
        return from + data.initialVelocity * t + Vector3{0, 0.5f * gravityY * t * t, 0};
    }

    platform::Scene scene_;
    // These point into objects created in scene_ and are not owned here.
    platform::Transform* start_ = nullptr;
    platform::Transform* target_ = nullptr;
    Vector3 savedGravity_;
};

void ExpectNear(Vector3 actual, Vector3 expected, float tol = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

// Rising 5 under gravity 10 takes sqrt(2 * 5 / 10) = 1 second and needs an upward speed of 10.
// Falling back to the same level takes another second, so the horizontal speeds are 4 / 2 and 10 /
// 2.
TEST_F(LaunchFixture, WorkedExample) {
    const auto data = Solve({0, 0, 0}, {4, 0, 10}, 5, -10);
    ExpectNear(data.initialVelocity, {2, 10, 5});
    EXPECT_NEAR(data.timeToTarget, 2.0f, 1e-5f);
}

// The name becomes the test name's suffix, so it must be unique in the table and hold only
// characters that GoogleTest accepts there.
struct ArcCase {
    const char* name;
    Vector3 from, to;
    float height, gravityY;
    friend std::ostream& operator<<(std::ostream& os, const ArcCase& c) {
        return os << c.from << " -> " << c.to << " apex " << c.height << " g " << c.gravityY;
    }
};

// LaunchFixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class LaunchLands : public LaunchFixture, public ::testing::WithParamInterface<ArcCase> {};

// Reachable targets (at or below the apex): flying the solution lands exactly on the target,
// and the highest point of the flight is the apex height above the start.
TEST_P(LaunchLands, OnTheTargetAfterTheFlightTimeWithTheApexAtTheChosenHeight) {
    const ArcCase c = GetParam();
    const auto data = Solve(c.from, c.to, c.height, c.gravityY);
    ExpectNear(PositionAt(data, c.from, c.gravityY, data.timeToTarget), c.to, 1e-3f);
    // At the apex the vertical speed is zero: v.y + g * t = 0, hence t = -v.y / g.
    const float apexTime = -data.initialVelocity.y / c.gravityY;
    EXPECT_NEAR(PositionAt(data, c.from, c.gravityY, apexTime).y, c.from.y + c.height, 1e-3f);
}

// The last row is the boundary of the reachable range: the target is level with the apex, so the
// fall takes no time and the flight is the rise alone.
INSTANTIATE_TEST_SUITE_P(Cases, LaunchLands,
                         ::testing::Values(ArcCase{"Level", {1, 2, 3}, {6, 2, -4}, 3, -9.81f},
                                           ArcCase{"Below", {0, 5, 0}, {0, 0, 12}, 2, -9.81f},
                                           ArcCase{"AboveButUnderApex", {0, 0, 0}, {3, 1.5f, 8}, 3, -9.81f},
                                           ArcCase{"StraightDown", {2, 4, 2}, {2, 0, 2}, 3, -20},
                                           ArcCase{"AtTheApex", {0, 0, 0}, {5, 2, 0}, 2, -9.81f}),
                         [](const auto& info) { return std::string(info.param.name); });

// With no height difference the fall mirrors the rise. Here sqrt(6 / 9.81) is about 0.782 seconds
// each way.
TEST_F(LaunchFixture, TargetAtStartHeightGivesASymmetricArc) {
    const float g = -9.81f, h = 3;
    const auto data = Solve({0, 1, 0}, {6, 1, 8}, h, g);
    const float riseTime = std::sqrt(-2 * h / g);
    EXPECT_NEAR(data.timeToTarget, 2 * riseTime, 1e-5f);
    EXPECT_NEAR(data.initialVelocity.y, -g * riseTime, 1e-4f);
}

// The target is 4 above the apex, so the fall time would need the root of a negative number. It
// counts as zero instead, leaving 1 second of rise and horizontal speeds of 3 / 1 and 6 / 1.
TEST_F(LaunchFixture, TargetAboveTheApexIsClampedToTheRiseTime) {
    const float g = -10, h = 5;
    const auto data = Solve({0, 0, 0}, {3, 9, 6}, h, g);
    EXPECT_NEAR(data.timeToTarget, 1.0f, 1e-5f);  // rise time alone
    ExpectNear(data.initialVelocity, {3, 10, 6});
    // It arrives over the target at the apex, below the target.
    const Vector3 arrival = PositionAt(data, {0, 0, 0}, g, data.timeToTarget);
    ExpectNear(arrival, {3, 5, 6});
}

// Exact comparison is sound because zero divided by a positive time is exactly zero. The four
// heights are below, level with, just under the apex, and above it.
TEST_F(LaunchFixture, NoHorizontalDisplacementGivesNoHorizontalSpeed) {
    for (float targetY : {-6.0f, 0.0f, 2.0f, 10.0f}) {
        const auto data = Solve({1, 0, -2}, {1, targetY, -2}, 3, -9.81f);
        EXPECT_EQ(data.initialVelocity.x, 0.0f);
        EXPECT_EQ(data.initialVelocity.z, 0.0f);
        EXPECT_GT(data.initialVelocity.y, 0.0f);
    }
}

TEST_F(LaunchFixture, LowerTargetsTakeLongerAndFlySlowerHorizontally) {
    const auto level = Solve({0, 10, 0}, {0, 10, 10}, 2, -9.81f);
    const auto below = Solve({0, 10, 0}, {0, 4, 10}, 2, -9.81f);
    EXPECT_GT(below.timeToTarget, level.timeToTarget);
    EXPECT_LT(below.initialVelocity.z, level.initialVelocity.z);
    EXPECT_FLOAT_EQ(below.initialVelocity.y, level.initialVelocity.y);  // same apex, same rise
}

// A quarter of the gravity doubles both rise and fall, so the flight takes 4 seconds: 4 / 4 = 1
// and 10 / 4 = 2.5 across, and 2.5 * 2 = 5 upward.
TEST_F(LaunchFixture, GravityIsReadOnEveryCall) {
    const auto earth = Solve({0, 0, 0}, {4, 0, 10}, 5, -10);
    const auto moon = Solve({0, 0, 0}, {4, 0, 10}, 5, -2.5f);
    EXPECT_NEAR(moon.timeToTarget, 2 * earth.timeToTarget, 1e-5f);
    ExpectNear(moon.initialVelocity, {1, 5, 2.5f});
}

// The target is moved without going through Solve, so a position remembered from the first call
// would give the old answer.
TEST_F(LaunchFixture, PositionsAreReadFreshFromTheObjects) {
    const auto first = Solve({0, 0, 0}, {4, 0, 10}, 5, -10);
    target_->setPosition({8, 0, 0});
    const auto moved = Launch::CalculateLaunchData(*target_, *start_, 5);
    ExpectNear(first.initialVelocity, {2, 10, 5});
    ExpectNear(moved.initialVelocity, {4, 10, 0});
}

// The hand's local position is zero but its world position is x = 10, so the displacement is again
// 4 and 10. Using the local position would give 14 / 2 = 7 across.
TEST_F(LaunchFixture, WorldPositionsOfChildrenAreUsed) {
    PhysicsSettings::setGravity({0, -10, 0});
    platform::SceneObject* holder = scene_.CreateObject("Holder");
    holder->transform().setPosition({10, 0, 0});
    platform::SceneObject* hand = scene_.CreateObject("Hand", &holder->transform());
    hand->transform().setLocalPosition({0, 0, 0});
    target_->setPosition({14, 0, 10});
    const auto data = Launch::CalculateLaunchData(*target_, hand->transform(), 5);
    ExpectNear(data.initialVelocity, {2, 10, 5});
}

// Upward gravity makes the rise time the root of a negative number. The NaN is passed on in the
// result; nothing is thrown.
TEST_F(LaunchFixture, OutsideTheDomainTheSolutionIsNotANumber) {
    const auto upward = Solve({0, 0, 0}, {4, 0, 10}, 5, 10);
    EXPECT_TRUE(std::isnan(upward.initialVelocity.y));
    EXPECT_TRUE(std::isnan(upward.timeToTarget));
}

}  // namespace
