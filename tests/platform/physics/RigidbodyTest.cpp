/*
 * Drives rigid bodies through the physics world in fixed steps and checks poses, velocities and
 * contacts against values worked out by hand. A test builds objects in the fixture's scene,
 * changes them through their components, calls Step, and reads the result from the transform, the
 * body or the contact log. Many checks hang on the order of change, Step and read, because forces
 * and moved transforms take effect in the step that follows. The later tests look at what the
 * world keeps between steps: resting scenery that must be found after a move, and records that one
 * body leaves to the next.
 */
#include <cmath>

#include "PhysicsFixture.h"

using namespace platform;
using platform::testing::PhysicsTest;

namespace {

using Rigidbodies = PhysicsTest;

TEST_F(Rigidbodies, SphereFallsAndComesToRestOnTheGround) {
    Ground();
    SceneObject* ball = Ball("ball", {0, 3, 0}, 0.5f);
    auto* rb = ball->GetComponent<Rigidbody>();
    Step();
    EXPECT_LT(ball->transform().position().y, 3.0f) << "the pose is written back after the step";
    EXPECT_LT(rb->velocity().y, 0.0f);
    // 150 steps are 3 s, enough to fall from 3 and settle; the centre then lies one radius, 0.5,
    // above the ground's top at 0.
    Step(150);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(rb->velocity().magnitude(), 0.0f, 0.05f);
}

TEST_F(Rigidbodies, RollingFrictionStopsARollingBall) {
    Ground();
    SceneObject* ball = Ball("ball", {0, 0.5f, 0});
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->setVelocity({3, 0, 0});
    // Once the ball rolls without slipping, sliding friction no longer slows it, so something that
    // resists the rolling itself has to bring it under 0.05 within these 8 s.
    Step(400);
    EXPECT_LT(rb->velocity().magnitude(), 0.05f);
    EXPECT_GT(ball->transform().position().x, 0.5f) << "it rolled before it stopped";
}

struct PushCase {
    const char* name;
    ForceMode mode;
    float mass;
    Vector3 push;
    // Worked out as push / mass for Impulse, push for VelocityChange, push * dt / mass for Force
    // and push * dt for Acceleration: a Force of 10 on mass 2 gives 10 * 0.02 / 2 = 0.1.
    Vector3 velocityAfterOneStep;
};

class ForceModes : public PhysicsTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(ForceModes, ChangeVelocityAsTheirUnitsSay) {
    const PushCase& c = GetParam();
    Rigidbody* rb = FloatingBody({0, 5, 0}, c.mass);
    Step();  // in the simulation already
    rb->AddForce(c.push, c.mode);
    Step();
    Vector3 v = rb->velocity();
    EXPECT_NEAR(v.x, c.velocityAfterOneStep.x, 1e-4f);
    EXPECT_NEAR(v.y, c.velocityAfterOneStep.y, 1e-4f);
    EXPECT_NEAR(v.z, c.velocityAfterOneStep.z, 1e-4f);
}

// Step length 0.02 s.
INSTANTIATE_TEST_SUITE_P(
    Rigidbodies, ForceModes,
    ::testing::Values(PushCase{"ImpulseDividesByMass", ForceMode::Impulse, 2, {4, 0, 0}, {2, 0, 0}},
                      PushCase{"VelocityChangeIgnoresMass", ForceMode::VelocityChange, 2, {4, 0, 0}, {4, 0, 0}},
                      PushCase{"ForceActsOverTheStepDividedByMass", ForceMode::Force, 2, {10, 0, 0}, {0.1f, 0, 0}},
                      PushCase{"AccelerationActsOverTheStepIgnoringMass", ForceMode::Acceleration, 2, {10, 0, 0}, {0.2f, 0, 0}},
                      PushCase{"ForceOnLightBody", ForceMode::Force, 0.5f, {0, 0, -5}, {0, 0, -0.2f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Rigidbodies, ForceLastsOneStepOnly) {
    Rigidbody* rb = FloatingBody({0, 5, 0}, 1);
    rb->AddForce({50, 0, 0});
    Step();
    float after = rb->velocity().x;
    // Three more steps with no new push: a force that was not cleared after its step would add 1
    // each time and end at 4 instead of 50 * 0.02 / 1 = 1.
    Step(3);
    EXPECT_NEAR(after, 1.0f, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, after, 1e-4f);
}

TEST_F(Rigidbodies, PushesBeforeTheFirstStepAreHandedOver) {
    // Added and pushed in the same frame, before the world has built the body.
    SceneObject* o = Ball("late", {0, 5, 0}, 0.5f, 2);
    auto* rb = o->GetComponent<Rigidbody>();
    rb->setUseGravity(false);
    rb->setVelocity({0, 0, 1});
    rb->AddForce({4, 0, 0}, ForceMode::Impulse);
    rb->AddForce({0, 10, 0}, ForceMode::Force);
    Step();
    // The first step has to apply all three calls together: 4 / 2 = 2 on x from the impulse, 10 *
    // 0.02 / 2 = 0.1 on y from the force, and the set velocity of 1 on z left as it was.
    EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-4f);
    EXPECT_NEAR(rb->velocity().y, 0.1f, 1e-4f);
    EXPECT_NEAR(rb->velocity().z, 1.0f, 1e-4f);
}

TEST_F(Rigidbodies, KinematicBodiesIgnorePushesAndGravity) {
    Rigidbody* rb = FloatingBody({0, 5, 0}, 1);
    rb->setUseGravity(true);
    rb->setIsKinematic(true);
    rb->AddForce({10, 0, 0}, ForceMode::Impulse);
    Step(5);
    // Compared exactly, because a kinematic body moves only with its transform and nothing here
    // touches that.
    EXPECT_EQ(rb->transform().position(), Vector3(0, 5, 0));
}

TEST_F(Rigidbodies, ClearingTheKinematicFlagLetsTheBodyFlyAtOnce) {
    Rigidbody* rb = FloatingBody({0, 5, 0}, 1);
    rb->setIsKinematic(true);
    // This step puts the body into the simulation as kinematic, so clearing the flag afterwards
    // has to switch a live body and not just change how it is first built.
    Step();
    rb->setIsKinematic(false);
    rb->AddForce({3, 0, 0}, ForceMode::Impulse);
    // One step must be enough: at 3 units per second the body covers 3 * 0.02 = 0.06, just over
    // the 0.05 asked for below.
    Step();
    EXPECT_NEAR(rb->velocity().x, 3.0f, 1e-4f);
    EXPECT_GT(rb->transform().position().x, 0.05f);
}

TEST_F(Rigidbodies, FrozenAxesDoNotMove) {
    Rigidbody* rb = FloatingBody({0, 5, 0}, 1);
    rb->setUseGravity(true);
    rb->setConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    // The x part must get through while the y part is stopped: 1 unit per second for 10 steps is
    // about 0.2 on x, and y stays at 5 despite both the push and gravity.
    rb->AddForce({1, 1, 0}, ForceMode::VelocityChange);
    rb->AddTorque({0, 0, 5}, ForceMode::Impulse);
    Step(10);
    EXPECT_NEAR(rb->transform().position().y, 5.0f, 1e-5f);
    EXPECT_GT(rb->transform().position().x, 0.1f);
    EXPECT_NEAR(rb->angularVelocity().magnitude(), 0.0f, 1e-6f);
}

TEST_F(Rigidbodies, DragSlowsByOnePlusDragTimesDtEachStep) {
    Rigidbody* rb = FloatingBody({0, 5, 0}, 1);
    rb->setDrag(2);
    rb->setVelocity({10, 0, 0});
    Step(10);
    // Each step divides the speed by 1 + 2 * 0.02 = 1.04, so after ten steps 10 / 1.04^10 is left,
    // about 6.756.
    EXPECT_NEAR(rb->velocity().x, 10.0f * std::pow(1.0f / (1.0f + 2 * kDt), 10.0f), 0.01f);
}

TEST_F(Rigidbodies, GravityComesFromTheSettingsEveryStep) {
    Rigidbody* rb = FloatingBody({0, 5, 0}, 1);
    rb->setUseGravity(true);
    Step();
    PhysicsSettings::setGravity({0, 0, -10});
    // Wipes the fall gained under the old gravity, so the velocity after the next step is the new
    // gravity's alone: -10 * 0.02 = -0.2 on z and 0 on y.
    rb->setVelocity({});
    Step();
    EXPECT_NEAR(rb->velocity().z, -0.2f, 1e-4f);
    EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-4f);
    EXPECT_EQ(Physics::gravity(), Vector3(0, 0, -10));
}

struct BlastCase {
    const char* name;
    Vector3 bodyAt;
    float upwardsModifier;
    float expectedSpeed;  // mass 1, impulse mode: speed = strength
    // Left at zero and not looked at when the expected speed is 0, as a still body has no
    // direction.
    Vector3 expectedDirection;
};

class Explosions : public PhysicsTest, public ::testing::WithParamInterface<BlastCase> {};

// Explosion at the origin, force 10, radius 4.
TEST_P(Explosions, FallOffLinearlyAndLiftWithTheUpwardsModifier) {
    const BlastCase& c = GetParam();
    Rigidbody* rb = FloatingBody(c.bodyAt, 1);
    Step();
    rb->AddExplosionForce(10, {0, 0, 0}, 4, c.upwardsModifier, ForceMode::Impulse);
    // Read with no step in between, so the blast has to show in the velocity straight away.
    Vector3 v = rb->velocity();
    EXPECT_NEAR(v.magnitude(), c.expectedSpeed, 1e-4f);
    if (c.expectedSpeed > 0) {
        Vector3 d = v.normalized();
        EXPECT_NEAR(d.x, c.expectedDirection.x, 1e-4f);
        EXPECT_NEAR(d.y, c.expectedDirection.y, 1e-4f);
        EXPECT_NEAR(d.z, c.expectedDirection.z, 1e-4f);
    }
}

// The strength is 10 * (1 - distance / 4): 5 at distance 2, 9 at 0.4 and 0 from 4 outwards. The
// modifier turns the push without changing its strength: in the last case the distance still
// counts as 2, so the speed stays 5, while the direction becomes (2, 2, 0) normalised, about
// 0.7071 on x and y.
INSTANTIATE_TEST_SUITE_P(
    Rigidbodies, Explosions,
    ::testing::Values(BlastCase{"HalfwayGetsHalf", {2, 0, 0}, 0, 5, {1, 0, 0}},
                      BlastCase{"NearTheCentreGetsAlmostAll", {0.4f, 0, 0}, 0, 9, {1, 0, 0}},
                      BlastCase{"AtTheRadiusGetsNothing", {4, 0, 0}, 0, 0, {}},
                      BlastCase{"BeyondTheRadiusGetsNothing", {0, 0, 6}, 0, 0, {}},
                      // The centre is lowered by 2 for the direction only: (2, 0, 0) - (0, -2, 0).
                      BlastCase{"UpwardsModifierTiltsUp", {2, 0, 0}, 2, 5, {0.70710678f, 0.70710678f, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Rigidbodies, MovingTheTransformByCodeTeleportsTheBody) {
    Ground();
    SceneObject* ball = Ball("ball", {0, 0.5f, 0});
    auto* rb = ball->GetComponent<Rigidbody>();
    Step(20);
    rb->setVelocity({1, 0, 0});
    // Moves a body that is already simulated and has a velocity; the next step has to start from
    // the new pose, giving 10 + 1 * 0.02 = 10.02 on x and a single step's fall on y.
    ball->transform().setPosition({10, 4, -3});
    Step();
    Vector3 p = ball->transform().position();
    EXPECT_NEAR(p.x, 10.02f, 0.01f) << "it stayed where code put it, keeping its velocity";
    EXPECT_NEAR(p.z, -3.0f, 1e-3f);
    EXPECT_LT(p.y, 4.0f);
    EXPECT_GT(p.y, 3.9f);
    EXPECT_NEAR(rb->position().x, p.x, 1e-5f);
}

TEST_F(Rigidbodies, MovingAParentCarriesTheBodyAlong) {
    SceneObject* holder = scene.CreateObject("holder");
    Rigidbody* rb = FloatingBody({0, 5, 0}, 1);
    rb->transform().SetParent(&holder->transform());
    Step();
    // Only the parent is touched, so the body's local pose stays the same; the step has to notice
    // that its world pose went from x 0 to x 3.
    holder->transform().setPosition({3, 0, 0});
    Step();
    EXPECT_NEAR(rb->position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(rb->transform().position().x, 3.0f, 1e-4f);
}

TEST_F(Rigidbodies, KinematicBodyFollowsItsTransformAndPushesBalls) {
    Ground();
    SceneObject* pusher = scene.CreateObject("pusher");
    pusher->transform().setPosition({-2, 0.5f, 0});
    pusher->AddComponent<BoxCollider>();
    pusher->AddComponent<Rigidbody>()->setIsKinematic(true);
    SceneObject* ball = Ball("ball", {0, 0.5f, 0});
    Step(5);
    for (int i = 0; i < 60; ++i) {
        // 0.05 per step is 2.5 units per second, and 60 steps carry the box from -2 to 1. Its
        // front face ends half a unit further, at 1.5, so a ball still ahead of it is past the 1.4
        // checked below.
        pusher->transform().Translate({0.05f, 0, 0}, Space::World);
        Step();
    }
    EXPECT_NEAR(pusher->GetComponent<Rigidbody>()->position().x, 1.0f, 1e-4f);
    EXPECT_GT(ball->transform().position().x, 1.4f) << "the ball was pushed ahead of the box";
}

TEST_F(Rigidbodies, ScalingTheObjectResizesItsShape) {
    Ground();
    SceneObject* ball = Ball("ball", {0, 0.5f, 0}, 0.5f);
    Step(30);
    // The ball rests with its centre at 0.5, so doubling the radius puts its underside 0.5 below
    // the ground, and the following steps have to lift it to 1.
    ball->transform().setLocalScale({2, 2, 2});
    Step(100);
    EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.03f) << "radius 0.5 at scale 2 rests at 1";
    ball->transform().setLocalScale({1, 3, 1});
    Step(100);
    EXPECT_NEAR(ball->transform().position().y, 1.5f, 0.03f) << "spheres scale by the largest axis";
}

TEST_F(Rigidbodies, DisablingTheBodyLeavesItsColliderStaticAndTheVelocityKept) {
    Ground();
    SceneObject* ball = Ball("ball", {0, 3, 0});
    auto* rb = ball->GetComponent<Rigidbody>();
    Step(10);
    Vector3 v = rb->velocity();
    rb->setEnabled(false);
    // Taken after the switch-off: from here on nothing may move the ball, so the pose is compared
    // exactly.
    Vector3 p = ball->transform().position();
    Step(10);
    EXPECT_EQ(ball->transform().position(), p);
    // The ground does not count as a body, so switching off the ball's leaves none.
    EXPECT_EQ(PhysicsWorld::Main().bodyCount(), 0u);
    EXPECT_EQ(rb->velocity(), v);
    RaycastHit hit;
    // The ray starts above the ball, which hangs in the air over the ground, so it must meet the
    // ball's collider first.
    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider.get(), ball->GetComponent<Collider>()) << "the collider stays, as a static one";
    rb->setEnabled(true);
    Step(100);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.03f);
}

}  // namespace

// Scenery that rested untouched for a while and is then brought under a floating ball by code
// catches the ball once it falls; scenery left where it was does not. A second piece far away
// rests through it all, and one more leaves the world while resting.
struct RestingSceneryCase {
    const char* name;
    // A plain function pointer, so the cases can use only lambdas without captures; what they
    // change comes in as arguments.
    void (*change)(SceneObject& holder, SceneObject& slab);
    bool catches;
};

class RestingScenery : public PhysicsTest, public ::testing::WithParamInterface<RestingSceneryCase> {};

TEST_P(RestingScenery, IsFoundWhereCodeMovesIt) {
    SceneObject* holder = scene.CreateObject("holder");
    SceneObject* slab = scene.CreateObject("slab");
    slab->transform().SetParent(&holder->transform());
    // A world position, set after parenting: with the holder at the origin, moving the holder to x
    // -10 later brings the slab to x 0, under the ball.
    slab->transform().setPosition({10, 0, 0});
    // A height of 1 puts the slab's top at 0.5, and a ball of radius 0.5 then rests on it at 1.
    slab->AddComponent<BoxCollider>()->size = {4, 1, 4};
    Ground("far", 4)->transform().setPosition({-30, 0, 0});
    SceneObject* leaving = Ground("leaving", 4);
    leaving->transform().setPosition({0, -20, 30});
    Rigidbody* ball = FloatingBody({0, 3, 0}, 1);
    // The scenery stays unchanged for ten steps while the ball floats, so the change below has to
    // bring it back to the world's notice.
    Step(10);
    // No step runs between this removal and the change, so the next step has to cope with both at
    // once.
    scene.Destroy(*leaving);
    GetParam().change(*holder, *slab);
    ball->setUseGravity(true);
    Step(90);
    if (GetParam().catches)
        EXPECT_NEAR(ball->position().y, 1.0f, 0.05f) << "the ball rests on the slab's top";
    else
        EXPECT_LT(ball->position().y, -5.0f) << "the ball falls past where the slab was";
}

// The widened box stays centred at x 10, but a width of 24 reaches from -2 to 22 and so comes
// under the ball at 0 without any move.
INSTANTIATE_TEST_SUITE_P(
    Cases, RestingScenery,
    ::testing::Values(
        RestingSceneryCase{"Untouched", [](SceneObject&, SceneObject&) {}, false},
        RestingSceneryCase{"MovedItself", [](SceneObject&, SceneObject& s) { s.transform().setPosition({0, 0, 0}); }, true},
        RestingSceneryCase{"MovedWithItsParent", [](SceneObject& h, SceneObject&) { h.transform().setPosition({-10, 0, 0}); },
                           true},
        RestingSceneryCase{"MovedWhileOff",
                           [](SceneObject&, SceneObject& s) {
                               // No step runs between these three calls, so at the next one the
                               // collider is on as before and only its place differs.
                               s.GetComponent<BoxCollider>()->setEnabled(false);
                               s.transform().setPosition({0, 0, 0});
                               s.GetComponent<BoxCollider>()->setEnabled(true);
                           },
                           true},
        RestingSceneryCase{"Widened", [](SceneObject&, SceneObject& s) { s.GetComponent<BoxCollider>()->size = {24, 1, 4}; },
                           true}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {
using Reuse = PhysicsTest;

// What a ball dropped onto the ground does: its heights step by step, and the contact moments.
struct Fall {
    // One entry per step, 80 in a run, so that two runs can be compared step by step.
    std::vector<float> heights;
    std::vector<std::string> log;
};

// The physics world keeps the records of bodies and colliders that leave, for the next to join.
// A ball that joins on the records of a kinematic box that touched things, was pushed and left
// falls, bounces and is told of its contacts exactly as one that joins a world with no spares.
TEST_F(Reuse, ABallOnTheRecordsOfAGoneBodyFallsAsANewOne) {
    auto drop = [&](bool afterAGoneBody) {
        scene.Clear();
        // Without the reset the second run would find the spare records of the first, and both
        // runs would be reusing.
        PhysicsWorld::Main().Reset();
        log.clear();
        SceneObject* ground = Ground();
        Record(ground, "ground");
        if (afterAGoneBody) {
            SceneObject* box = scene.CreateObject("box");
            box->transform().setPosition({3, 0.5f, 0});
            box->AddComponent<BoxCollider>()->size = {1, 1, 1};
            auto* rb = box->AddComponent<Rigidbody>();
            // Settings the later ball is not given: it has mass 2 and is not kinematic, so a value
            // left behind on a reused record would change its fall.
            rb->setIsKinematic(true);
            rb->setMass(7);
            rb->setDrag(3);
            // The box's top is at 1, so this ball settles on it at 1.5 and gives the box contacts
            // to leave behind.
            Ball("resting", {3, 1.6f, 0}, 0.5f);
            Step(40);
            // The box now spans 1.5 to 2.5 in height and overlaps the ball that rested at 1.5, so
            // it leaves the world shortly after a push.
            box->transform().setPosition({3, 2, 0});
            Step(5);
            scene.Destroy(*box);  // its body and box leave the world: their records become spares
            Step(1);
        }
        // Drops the contacts of the box's time, so that both logs start where the new ball joins.
        log.clear();
        SceneObject* ball = Ball("ball", {-3, 2, 0}, 0.25f, 2);
        ball->GetComponent<Rigidbody>()->setVelocity({1, 0, 0});
        Record(ball, "ball");
        Fall fall;
        for (int i = 0; i < 80; ++i) {
            Step();
            fall.heights.push_back(ball->transform().position().y);
        }
        // The resting ball exists only in the run with the box, and its contacts would make the
        // logs differ. It sits near x 3, while the new ball starts at -3 and covers about 1 * 80 *
        // 0.02 = 1.6 at its starting speed, so the two stay apart.
        std::erase_if(log, [](const std::string& e) { return e.find("resting") != std::string::npos; });
        fall.log = log;
        return fall;
    };
    const Fall reused = drop(true);
    const Fall fresh = drop(false);
    // Ends the test on a mismatch, since the loop below indexes both lists by the length of one.
    ASSERT_EQ(reused.heights.size(), fresh.heights.size());
    for (std::size_t i = 0; i < fresh.heights.size(); ++i)
        ASSERT_NEAR(reused.heights[i], fresh.heights[i], 1e-5f) << "step " << i;
    EXPECT_NEAR(fresh.heights.back(), 0.25f, 0.03f) << "it came to rest on the ground";
    EXPECT_EQ(reused.log, fresh.log);
    // Rules out two logs that are equal only because both are empty, and asks that the landing be
    // reported once.
    EXPECT_EQ(std::count(fresh.log.begin(), fresh.log.end(), "ball.CollisionEnter(ground)"), 1);
}
}  // namespace
