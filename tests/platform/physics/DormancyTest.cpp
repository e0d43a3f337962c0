// A piece of the level far from play and from everything moving dozes off: its bodies leave the
// simulation and wait in the pose they had, and it wakes before play or a moving body reaches it.
#include <cmath>
#include <cstdint>

#include "PhysicsFixture.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Vicinity.h"

using namespace platform;
using platform::testing::PhysicsTest;

namespace {

class Dormancy : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Vicinity::ClearSpots();
        level_ = scene.CreateObject("Level");
    }
    void TearDown() override {
        Vicinity::SetSettle(0);
        Time::Reset();
        Vicinity::Clear();
        Vicinity::ClearSpots();
        PhysicsTest::TearDown();
    }
    // A piece of the level at z: a ground of its own and a ball on it, `height` above its top.
    Rigidbody* Piece(float z, float height) {
        SceneObject* piece = scene.CreateObject("piece", &level_->transform());
        piece->transform().setPosition({0, 0, z});
        SceneObject* ground = scene.CreateObject("piece ground", &piece->transform());
        ground->transform().setLocalPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->size = {10, 1, 10};
        SceneObject* ball = scene.CreateObject("piece ball", &piece->transform());
        ball->transform().setLocalPosition({0, 0.5f + height, 0});
        ball->AddComponent<SphereCollider>()->radius = 0.5f;
        auto* rb = ball->AddComponent<Rigidbody>();
        rb->setMass(1);
        return rb;
    }
    // A frame as the loop runs it: one step, then Update and LateUpdate (where play is set).
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            Step();
            scene.RunStartAndUpdate();
            scene.RunLateUpdate();
        }
    }
    SceneObject* level_ = nullptr;
};

TEST_F(Dormancy, AFarBodyWaitsInThePoseItHadAndGoesOnWhenPlayComesNear) {
    Rigidbody* ball = Piece(300, 4);  // falling when it dozes off
    scene.AddDormantUnits(*level_);
    Vicinity::Set({0, 0, 0}, 50);
    Frames();  // a step awake, then it dozes off
    ASSERT_EQ(scene.dormantUnitCount(), 1u);
    const Vector3 held = ball->transform().position();
    const Vector3 heldVelocity = ball->velocity();
    ASSERT_LT(heldVelocity.y, 0);

    // A push while it waits would burst out when it wakes: it is dropped.
    ball->AddForce({500, 0, 0}, ForceMode::Impulse);
    Frames(40);
    EXPECT_EQ(ball->transform().position(), held);
    EXPECT_EQ(PhysicsWorld::Main().dormantBodyCount(), 1u);
    EXPECT_EQ(PhysicsWorld::Main().bodyCount(), 1u) << "still registered";

    const std::size_t wokenBefore = PhysicsWorld::Main().bodiesWoken();
    Vicinity::Set({0, 0, 300}, 50);
    Frames();
    EXPECT_EQ(scene.dormantUnitCount(), 0u);
    EXPECT_EQ(PhysicsWorld::Main().bodiesWoken(), wokenBefore + 1);
    // From where it waited, at the pace it had: one more step of falling.
    EXPECT_LT(ball->transform().position().y, held.y);
    EXPECT_NEAR(ball->transform().position().x, held.x, 1e-5f);
    EXPECT_NEAR(ball->velocity().y, heldVelocity.y - 9.81f * kDt, 1e-3f);
    EXPECT_NEAR(ball->velocity().x, 0, 1e-5f);
}

TEST_F(Dormancy, AMovingBodyWakesWhatItComesNearBeforeItTouches) {
    Rigidbody* target = Piece(100, 0);  // resting on its ground
    scene.AddDormantUnits(*level_);
    SceneObject* thrown = Ball("thrown", {0, 0.5f, 40}, 0.5f);
    auto* rb = thrown->GetComponent<Rigidbody>();
    rb->setUseGravity(false);
    rb->setVelocity({0, 0, 25});
    Vicinity::Set({0, 0, -300}, 50);  // play itself never comes near

    std::size_t dormantAtHit = SIZE_MAX;
    Record(&target->gameObject(), "target")->onCollisionEnter = [&](const Collision& c) {
        if (c.gameObject().name == "thrown") dormantAtHit = scene.dormantUnitCount();
    };
    Frames();
    ASSERT_EQ(scene.dormantUnitCount(), 1u) << "far from play and from the thrown ball, it dozes off";
    const float restZ = target->transform().position().z;
    Frames(150);  // three seconds: the thrown ball covers 75 units
    EXPECT_EQ(Count("target.CollisionEnter(thrown)"), 1);
    EXPECT_EQ(dormantAtHit, 0u) << "it woke before the ball reached it";
    EXPECT_GT(target->transform().position().z, restZ + 0.5f) << "and was knocked on";
}

TEST_F(Dormancy, ContactsHoldWhileAPieceDozes) {
    Rigidbody* ball = Piece(100, 0);
    scene.AddDormantUnits(*level_);
    Record(&ball->gameObject(), "ball");
    Vicinity::Set({0, 0, 100}, 20);
    Frames(10);
    ASSERT_EQ(Count("ball.CollisionEnter(piece ground)"), 1);
    Vicinity::Set({0, 0, -300}, 20);
    Frames(20);
    ASSERT_EQ(scene.dormantUnitCount(), 1u);
    Vicinity::Set({0, 0, 100}, 20);
    Frames(20);
    EXPECT_EQ(scene.dormantUnitCount(), 0u);
    // It never left the ground: neither an end nor a second beginning of the contact.
    EXPECT_EQ(Count("ball.CollisionEnter(piece ground)"), 1);
    EXPECT_EQ(Count("ball.CollisionExit(piece ground)"), 0);
}

// Play as the game sets it: a camera at the origin looking along +z (or turned about y), 60
// degrees tall, seeing 200 units, and a touch of 10 round a play area just ahead of it.
void SetPlay(float yawDegrees) {
    Vicinity::View view;
    view.rotation = Quaternion::Euler(0, yawDegrees, 0);
    view.tanUp = std::tan(30 * Mathf::Deg2Rad);
    view.tanSide = view.tanUp * (9.0f / 16.0f);
    view.far = 200;
    Vicinity::Set({0, 0, 10}, 10, view, 1, 0.04f);
}

TEST_F(Dormancy, APieceBehindTheCameraDozesAndWakesAsTheCameraTurnsToIt) {
    Rigidbody* ball = Piece(-80, 4);  // behind the camera, well within its sight
    scene.AddDormantUnits(*level_);
    SetPlay(0);
    Frames();
    ASSERT_EQ(scene.dormantUnitCount(), 1u) << "out of view and out of touch, it dozes off";
    const Vector3 held = ball->transform().position();
    Frames(10);
    EXPECT_EQ(ball->transform().position(), held);
    // Half turned, the camera still shows nothing of it; turned round, it shows it.
    SetPlay(90);
    Frames();
    EXPECT_EQ(scene.dormantUnitCount(), 1u);
    SetPlay(180);
    Frames();
    EXPECT_EQ(scene.dormantUnitCount(), 0u) << "it woke in the first frame the camera could show it";
    EXPECT_LT(ball->transform().position().y, held.y) << "and goes on falling";
}

TEST_F(Dormancy, APieceOutOfViewStaysAwakeWhileSomethingMovingCanTouchIt) {
    Piece(-80, 0);  // resting on its ground behind the camera
    scene.AddDormantUnits(*level_);
    // A ball of no piece drifting past just above the piece's ground.
    SceneObject* drifting = Ball("drifting", {3, 2, -84}, 0.5f);
    auto* rb = drifting->GetComponent<Rigidbody>();
    rb->setUseGravity(false);
    rb->setVelocity({0, 0, 1});
    SetPlay(0);
    Frames(20);
    EXPECT_EQ(scene.dormantUnitCount(), 0u) << "the drifting ball can touch it";
    scene.Destroy(*drifting);
    Frames(2);
    EXPECT_EQ(scene.dormantUnitCount(), 1u) << "with nothing moving near, it dozes off";
}

TEST_F(Dormancy, APieceDozesOffOnlyOnceItHasStayedOutOfPlayForTheSettlingTime) {
    Piece(-80, 0);
    scene.AddDormantUnits(*level_);
    Vicinity::SetSettle(0.5f);
    auto frames = [&](int n, float yaw) {
        for (int i = 0; i < n; ++i) {
            Time::BeginFrame(1.0 / 60);
            SetPlay(yaw);
            Frames();
        }
    };
    frames(20, 0);
    EXPECT_EQ(scene.dormantUnitCount(), 0u) << "a third of a second out of view";
    frames(1, 180);  // the camera swings past it
    frames(25, 0);
    EXPECT_EQ(scene.dormantUnitCount(), 0u) << "out of view again for less than the settling time";
    frames(10, 0);
    EXPECT_EQ(scene.dormantUnitCount(), 1u) << "out for longer: it dozes off";
}

TEST_F(Dormancy, WithWaitingOffOrPlayUnsetEverythingWakes) {
    Rigidbody* ball = Piece(300, 4);
    scene.AddDormantUnits(*level_);
    for (bool switchOff : {true, false}) {
        SCOPED_TRACE(switchOff);
        Vicinity::Set({0, 0, 0}, 50);
        Frames();
        ASSERT_EQ(scene.dormantUnitCount(), 1u);
        const float held = ball->transform().position().y;
        if (switchOff)
            Vicinity::SetEnabled(false);
        else
            Vicinity::Clear();
        Frames();
        EXPECT_EQ(scene.dormantUnitCount(), 0u);
        EXPECT_LT(ball->transform().position().y, held);
        Vicinity::SetEnabled(true);
    }
}

}  // namespace
