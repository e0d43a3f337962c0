/*
 * Checks two joints by what they do to a body's position and velocity in FixedUpdate. The distance
 * tests often split a physics step in two: JointStepOnly runs the components and leaves the result
 * to be read, and the world's own step, where a test needs it, moves the body afterwards. The
 * friction test runs whole steps, since it only compares velocities.
 */
#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "level_behaviours/DistanceJoint.h"
#include "level_behaviours/FrictionJoint.h"
#include "platform/physics/Physics.h"

using bt_test::ExpectNear;
using platform::Vector3;

namespace {

class DistanceJoints : public bt_test::PhysicsScene {
protected:
    void SetUp() override {
        PhysicsScene::SetUp();
        anchor = scene.CreateObject("Hook");
        anchor->transform().setPosition({0, 5, 0});
    }
    Code::Utils::DistanceJoint* Hang(platform::Rigidbody* rb) {
        auto* j = rb->gameObject().AddComponent<Code::Utils::DistanceJoint>();
        // Set before the first step, because that is when the joint measures its distance. The
        // field takes a Transform, so the hook needs no Rigidbody.
        j->ConnectedRigidbody = &anchor->transform();
        return j;
    }
    // FixedUpdate only, so the joint's own result can be read before the world moves the body.
    void JointStepOnly() {
        platform::Time::BeginFixedStep();
        scene.RunFixedUpdate();
        platform::Time::EndFixedStep();
    }
    platform::SceneObject* anchor = nullptr;
};

TEST_F(DistanceJoints, KeepsTheBodyOnARodOfTheStartDistanceWhileItSwings) {
    platform::Rigidbody* rb = Body("Bob", {2, 5, 0});
    rb->setUseGravity(true);
    auto* j = Hang(rb);
    j->Damper = 0;
    for (int i = 0; i < 60; ++i) {
        JointStepOnly();
        const Vector3 c = rb->transform().position() - anchor->transform().position();
        ASSERT_NEAR(c.magnitude(), 2, 1e-4f) << "step " << i;
        // The velocity's share along the rod must be zero, which leaves only motion across it.
        ASSERT_NEAR(Vector3::Dot(rb->velocity(), c.normalized()), 0, 1e-3f) << "step " << i;
        // The world moves the bob in a straight line, which lengthens the rod a little: 0.04 units
        // across a rod of 2 gives about 2.0004. The next joint step pulls it back, so the checks
        // have to come before this call.
        platform::PhysicsWorld::Main().Step(scene, 0.02f);
    }
    EXPECT_FLOAT_EQ(j->Distance, 2);
    // It has swung down and round: below the hook, not fallen away from it.
    EXPECT_LT(rb->transform().position().y, 5 - 1);
}

TEST_F(DistanceJoints, SpringIsExtraGravityPerStepAndDamperSlowsTheSwing) {
    // At rest beside the hook, weightless: the only push is Spring gravities, all across the rod.
    platform::Rigidbody* rb = Body("Bob", {2, 5, 0});
    auto* j = Hang(rb);
    j->Spring = 0.1f;
    j->Damper = 5;
    JointStepOnly();
    const float g = platform::Physics::gravity().y;
    // The extra gravity is added whole, not multiplied by the step time, and then divided by 1 +
    // Damper * 0.02, here 1.1. With g at -9.81 that is -0.981 / 1.1, about -0.892.
    ExpectNear(rb->velocity(), {0, 0.1f * g / (1 + 5 * 0.02f), 0});
    // Hanging straight down at rest, the extra gravity is all along the rod and cancels.
    rb->transform().setPosition({0, 3, 0});
    // This speed also points along the rod, so the joint must remove it together with the extra
    // gravity.
    rb->setVelocity({0, -4, 0});
    JointStepOnly();
    ExpectNear(rb->velocity(), Vector3::zero());
}

TEST_F(DistanceJoints, AnAuthoredDistanceIsKeptWhenNotMeasuredAtStart) {
    platform::Rigidbody* rb = Body("Bob", {0, 5, -3});
    auto* j = Hang(rb);
    // Switched off before the first step, which would otherwise replace the authored 1 with the
    // measured 3. The body is then pulled in along z from -3 to -1....
    j->DetermineDistanceOnStart = false;
    j->Distance = 1;
    JointStepOnly();
    ExpectNear(rb->transform().position(), {0, 5, -1});
    EXPECT_FLOAT_EQ(j->Distance, 1);
}

TEST_F(DistanceJoints, DoesNothingWithoutALiveConnection) {
    for (bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "destroyed hook" : "no hook");
        platform::SceneObject* hook = scene.CreateObject("Hook2");
        hook->transform().setPosition({0, 5, 0});
        platform::Rigidbody* rb = Body("Bob", {2, 5, 0});
        auto* j = rb->gameObject().AddComponent<Code::Utils::DistanceJoint>();
        j->Distance = 1;
        if (destroyed) {
            j->ConnectedRigidbody = &hook->transform();
            JointStepOnly();  // first frame: measures 2
            // Destroying only marks the hook and the flush removes it, so the joint's next step
            // meets a connection that is gone.
            scene.Destroy(*hook);
            scene.FlushDestroyed();
        }
        rb->setVelocity({1, 2, 3});
        const Vector3 before = rb->transform().position();
        JointStepOnly();
        ExpectNear(rb->transform().position(), before);
        ExpectNear(rb->velocity(), {1, 2, 3});
        scene.Clear();
    }
}

using FrictionJoints = bt_test::PhysicsScene;

TEST_F(FrictionJoints, TakesTheFractionOffBothVelocitiesEveryStep) {
    struct Case {
        float friction;
        float keptAfterTwo;
    };
    // The share kept after two steps is (1 - friction) squared: 0.1 leaves 0.9 * 0.9 = 0.81.
    for (Case c : {Case{0, 1}, Case{0.5f, 0.25f}, Case{1, 0}, Case{0.1f, 0.81f}}) {
        SCOPED_TRACE(c.friction);
        platform::Rigidbody* rb = Body("Crate", {0, 0, 0});
        rb->gameObject().AddComponent<Code::Utils::FrictionJoint>()->Friction = c.friction;
        rb->setVelocity({4, 0, -2});
        rb->setAngularVelocity({0, 2, 1});
        Steps(2);
        ExpectNear(rb->velocity(), Vector3{4, 0, -2} * c.keptAfterTwo, 1e-3f);
        ExpectNear(rb->angularVelocity(), Vector3{0, 2, 1} * c.keptAfterTwo, 1e-3f);
        // Each case puts its crate at the origin, so the last crate and the world's state are
        // cleared first.
        scene.Clear();
        platform::PhysicsWorld::Main().Reset();
    }
}

}  // namespace
