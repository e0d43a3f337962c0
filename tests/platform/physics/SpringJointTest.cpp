#include "PhysicsFixture.h"

using namespace platform;
using platform::testing::PhysicsTest;

namespace {

// A weightless body on a spring to a fixed kinematic anchor at the origin.
class SpringJoints : public PhysicsTest {
protected:
    void Build(Vector3 bodyAt, float minDistance, float maxDistance) {
        anchorObject = scene.CreateObject("anchor");
        anchorObject->AddComponent<SphereCollider>()->radius = 0.1f;
        anchorObject->AddComponent<Rigidbody>()->setIsKinematic(true);
        body = FloatingBody(bodyAt, 1);
        joint = body->gameObject().AddComponent<SpringJoint>();
        joint->connectedBody = anchorObject->GetComponent<Rigidbody>();
        joint->autoConfigureConnectedAnchor = false;
        joint->connectedAnchor = {0, 0, 0};
        joint->spring = 50;
        joint->damper = 5;
        joint->minDistance = minDistance;
        joint->maxDistance = maxDistance;
    }
    float Distance() const { return body->transform().position().magnitude(); }

    SceneObject* anchorObject = nullptr;
    Rigidbody* body = nullptr;
    SpringJoint* joint = nullptr;
};

TEST_F(SpringJoints, PullsABodyBeyondMaxDistanceBackToTheRange) {
    Build({0, 0, 4}, 1, 2);
    body->setDrag(5);  // so that it settles
    Step();
    EXPECT_LT(body->velocity().z, 0.0f) << "pulled toward the anchor";
    Step(300);
    EXPECT_LE(Distance(), 2.05f);
    EXPECT_GE(Distance(), 0.95f);
}

TEST_F(SpringJoints, LeavesABodyInsideTheRangeAlone) {
    Build({0, 0, 1.5f}, 1, 2);
    Step(20);
    EXPECT_NEAR(Distance(), 1.5f, 1e-5f);
    EXPECT_EQ(body->velocity(), Vector3::zero());
}

TEST_F(SpringJoints, PushesABodyCloserThanMinDistanceOutToTheRange) {
    Build({0, 0, 0.5f}, 1, 2);
    body->setDrag(5);
    Step();
    EXPECT_GT(body->velocity().z, 0.0f);
    Step(300);
    EXPECT_GE(Distance(), 0.95f);
    EXPECT_LE(Distance(), 2.05f);
}

TEST_F(SpringJoints, StrengthChangedBetweenStepsTakesEffect) {
    Build({0, 0, 4}, 0, 0);
    joint->damper = 0;
    joint->spring = 10;
    Step();
    float soft = -body->velocity().z;
    body->setVelocity({});
    body->transform().setPosition({0, 0, 4});
    joint->spring = 40;
    Step();
    EXPECT_NEAR(-body->velocity().z, soft * 4, soft * 0.05f);
}

TEST_F(SpringJoints, DestroyingTheJointFreesTheBody) {
    Build({0, 0, 6}, 0, 1);
    joint->spring = 5;
    joint->damper = 0;
    Step(5);
    scene.Destroy(*joint);
    scene.FlushDestroyed();
    Vector3 v = body->velocity();
    Step(20);
    EXPECT_LT(v.z, -1.0f);
    EXPECT_NEAR(body->velocity().z, v.z, 1e-4f) << "no spring pulls any more";
}

TEST_F(SpringJoints, AutoConfiguredAnchorHoldsThePoseAtConnection) {
    Build({0, 0, 3}, 0, 0);
    joint->autoConfigureConnectedAnchor = true;
    Step();
    EXPECT_NEAR(joint->connectedAnchor.z, 3.0f, 1e-5f);
    EXPECT_EQ(body->velocity(), Vector3::zero()) << "no pull at the pose it was connected in";
    body->AddForce({0, 0, 5}, ForceMode::VelocityChange);
    Step(200);
    EXPECT_NEAR(body->transform().position().z, 3.0f, 0.05f) << "the spring brings it back";
}

TEST_F(SpringJoints, JoinedBodiesDoNotCollideUnlessAsked) {
    // Two overlapping balls: pushed apart only when the joint allows collisions.
    for (bool enableCollision : {false, true}) {
        SceneObject* a = Ball("a", {0, 0, 0});
        SceneObject* b = Ball("b", {0.5f, 0, 0});
        for (SceneObject* o : {a, b}) o->GetComponent<Rigidbody>()->setUseGravity(false);
        auto* j = b->AddComponent<SpringJoint>();
        j->connectedBody = a->GetComponent<Rigidbody>();
        j->spring = 0;
        j->damper = 0;
        j->enableCollision = enableCollision;
        Step(10);
        float gap = b->transform().position().x - a->transform().position().x;
        if (enableCollision) {
            EXPECT_GT(gap, 0.9f);
        }
        else EXPECT_NEAR(gap, 0.5f, 1e-4f);
        scene.Destroy(*a);
        scene.Destroy(*b);
        scene.FlushDestroyed();
    }
}

// A character walks by having its transform moved, so its body reports no speed of its own; a
// ball tied to it and moving with it must not be braked as if the character stood still.
TEST_F(SpringJoints, TheDamperFollowsABodyMovedByItsTransform) {
    SceneObject* walker = scene.CreateObject("walker");
    walker->AddComponent<SphereCollider>()->radius = 0.1f;
    walker->AddComponent<Rigidbody>()->setUseGravity(false);
    Rigidbody* ball = FloatingBody({0, 0, -1}, 1);
    auto* j = ball->gameObject().AddComponent<SpringJoint>();
    j->connectedBody = walker->GetComponent<Rigidbody>();
    j->autoConfigureConnectedAnchor = false;
    j->spring = 50;
    j->damper = 5;
    j->minDistance = j->maxDistance = 1;  // a taut rope of length 1 behind the walker
    ball->setVelocity({0, 0, 5});
    for (int i = 1; i <= 100; ++i) {
        walker->transform().setPosition({0, 0, 5 * kDt * static_cast<float>(i)});
        Step();
    }
    // The rope stays at its length (less the 0.1 the walker goes in a step, which the joint sees
    // only at the next one): nothing brakes the ball.
    float behind = walker->transform().position().z - ball->transform().position().z;
    EXPECT_GT(behind, 0.85f);
    EXPECT_LT(behind, 1.05f);
    EXPECT_NEAR(ball->velocity().z, 5.0f, 0.1f);
}

}  // namespace
