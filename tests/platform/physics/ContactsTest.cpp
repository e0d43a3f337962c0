/*
 * Drops balls, compound bodies and trigger zones onto each other and checks which contact moments
 * reach which object, and in what order. Each scene registers receivers with Record, steps the
 * world, then compares the shared log, whose lines read receiver.Moment(other). Most checks
 * compare the whole log, so an extra, missing or reordered line fails them as well. In these
 * scenes the object created first is told first, which is why creation order matters. Handlers
 * hung on a receiver run during Step and may destroy or disable the parties while moments are
 * still being delivered.
 */
#include "PhysicsFixture.h"

#include <utility>

using namespace platform;
using platform::testing::PhysicsTest;

namespace {

using Contacts = PhysicsTest;
using Log = std::vector<std::string>;

TEST_F(Contacts, BeginAndEndReachBothPartiesOnceEach) {
    SceneObject* ground = Ground();
    SceneObject* ball = Ball("ball", {0, 2, 0});
    Record(ground, "ground");
    Record(ball, "ball");
    Step(100);  // falls, bounces a little, rests
    EXPECT_EQ(log, (Log{"ground.CollisionEnter(ball)", "ball.CollisionEnter(ground)"}));
    EXPECT_EQ(PhysicsWorld::Main().contactCount(), 1u);

    // Dropping the landing lines leaves only the exits for the next comparison, and the later
    // count of begins starts from zero here.
    log.clear();
    ball->transform().setPosition({0, 5, 0});
    // The old velocity is cleared so the ball starts from rest. In 5 steps of 0.02 s it then drops
    // only about 0.15 from height 5, far too little to land before the exits are checked.
    ball->GetComponent<Rigidbody>()->setVelocity({});
    Step(5);
    EXPECT_EQ(log, (Log{"ground.CollisionExit(ball)", "ball.CollisionExit(ground)"}));
    Step(100);
    EXPECT_EQ(Count("ball.CollisionEnter(ground)"), 1) << "it lands again: a new begin";
}

TEST_F(Contacts, EachPartyIsToldAboutTheOther) {
    SceneObject* ground = Ground();
    SceneObject* ball = Ball("ball", {0, 1, 0});
    auto* groundSide = Record(ground, "ground");
    auto* ballSide = Record(ball, "ball");
    Step(40);
    // These are asserts because enters[0] is read below, and indexing an empty list would be
    // undefined. A size of exactly 1 also means that a small bounce must not count as a second
    // begin.
    ASSERT_EQ(ballSide->enters.size(), 1u);
    ASSERT_EQ(groundSide->enters.size(), 1u);
    const Collision& toBall = ballSide->enters[0];
    const Collision& toGround = groundSide->enters[0];

    EXPECT_EQ(toBall.collider.get(), ground->GetComponent<Collider>());
    EXPECT_EQ(toBall.thisCollider.get(), ball->GetComponent<Collider>());
    EXPECT_FALSE(toBall.rigidbody) << "the ground is static";
    EXPECT_EQ(toGround.rigidbody.get(), ball->GetComponent<Rigidbody>());
    ASSERT_GT(toBall.contactCount(), 0);
    EXPECT_NEAR(toBall.GetContact(0).normal.y, 1.0f, 1e-3f) << "from the ground toward the ball";
    EXPECT_NEAR(toGround.GetContact(0).normal.y, -1.0f, 1e-3f);
    EXPECT_NEAR(toBall.GetContact(0).point.y, 0.0f, 0.05f);
    // Relative velocity is the other party's minus the receiver's own. A fall of 0.5 gives about
    // 3.1 m/s downward, so the ball is told roughly 0 - (-3.1) = +3.1 and the ground the opposite.
    EXPECT_GT(toBall.relativeVelocity.y, 1.0f) << "the ground comes up at the falling ball";
    EXPECT_LT(toGround.relativeVelocity.y, -1.0f);
    EXPECT_GT(toBall.impulse.y, 0.0f);
}

TEST_F(Contacts, ChildCollidersReportToTheirObjectAndToTheBodyObject) {
    SceneObject* ground = Ground();
    SceneObject* body = scene.CreateObject("body");
    body->transform().setPosition({0, 2, 0});
    body->AddComponent<Rigidbody>();
    SceneObject* part = scene.CreateObject("part", &body->transform());
    part->AddComponent<SphereCollider>();
    Record(ground, "ground");
    Record(body, "body");
    Record(part, "part");
    Step(100);
    // The body object has no collider of its own, so it hears only on behalf of its part, and
    // after it. The ground gets one line, naming the collider's object and not the body.
    EXPECT_EQ(log, (Log{"ground.CollisionEnter(part)", "part.CollisionEnter(ground)", "body.CollisionEnter(ground)"}));
}

TEST_F(Contacts, AHandlerMayDestroyTheOtherParty) {
    SceneObject* ground = Ground();
    SceneObject* ball = Ball("ball", {0, 1, 0});
    auto* groundSide = Record(ground, "ground");
    Record(ball, "ball");
    // Destroying the ball here happens between the two deliveries of one pair: the ground's has
    // run, the ball's is still due.
    groundSide->onCollisionEnter = [&](const Collision& c) { scene.Destroy(c.gameObject()); };
    Step(60);
    // The ground speaks first (it joined the world first); the ball, now being destroyed, hears nothing.
    EXPECT_EQ(log, (Log{"ground.CollisionEnter(ball)"}));
    EXPECT_EQ(PhysicsWorld::Main().bodyCount(), 0u);
    EXPECT_EQ(PhysicsWorld::Main().contactCount(), 0u) << "the pair ended with the ball, silently";
}

TEST_F(Contacts, HandlersMayDestroyBothParties) {
    SceneObject* ground = Ground();
    for (int i = 0; i < 3; ++i) {
        std::string n = std::to_string(i);
        // The lower ball touches the ground from the start, while the upper has a gap of 0.5 to
        // fall (its bottom at 1.5, the lower's top at 1.0). Columns stand 2 apart, so balls of
        // different columns don't meet.
        SceneObject* lower = Ball("lower" + n, {i * 2.0f, 0.5f, 0});
        SceneObject* upper = Ball("upper" + n, {i * 2.0f, 2, 0});
        // Each side destroys itself, then the other ball (never the ground).
        auto both = [this, ground](SceneObject* self) {
            // self is captured by value because the handler runs in Step, after this loop
            // iteration and the parameter of both are gone. A reference would dangle.
            return [this, ground, self](const Collision& c) {
                // The lower ball's first contact is with the ground. Without this return it would
                // destroy itself and the ground before the upper ball arrived.
                if (&c.gameObject() == ground) return;
                scene.Destroy(*self);
                // c is still read after self is destroyed, so the collision has to stay usable
                // past the line above.
                scene.Destroy(c.gameObject());
            };
        };
        Record(lower, "lower" + n)->onCollisionEnter = both(lower);
        Record(upper, "upper" + n)->onCollisionEnter = both(upper);
    }
    Step(100);
    EXPECT_EQ(PhysicsWorld::Main().bodyCount(), 0u);
    EXPECT_EQ(PhysicsWorld::Main().colliderCount(), 1u) << "only the ground is left";
    for (std::string n : {"0", "1", "2"}) {
        EXPECT_EQ(Count("lower" + n + ".CollisionEnter(upper" + n + ")"), 1);
        EXPECT_EQ(Count("upper" + n + ".CollisionEnter(lower" + n + ")"), 0) << "destroyed before its turn";
    }
}

TEST_F(Contacts, AHandlerMaySwitchTheOtherColliderOff) {
    SceneObject* ground = Ground();
    SceneObject* ball = Ball("ball", {0, 1, 0});
    auto* groundSide = Record(ground, "ground");
    // Only the collider goes; the rigid body stays in the world and keeps falling, which the
    // height check below relies on.
    groundSide->onCollisionEnter = [](const Collision& c) { c.collider->setEnabled(false); };
    Step(100);
    EXPECT_EQ(log, (Log{"ground.CollisionEnter(ball)"})) << "no end for a collider that left the world";
    EXPECT_LT(ball->transform().position().y, -1.0f) << "without its collider the ball falls through";
}

TEST_F(Contacts, TriggersReportButNeverPush) {
    Ground();
    SceneObject* zone = scene.CreateObject("zone");
    zone->transform().setPosition({0, 2, 0});
    auto* box = zone->AddComponent<BoxCollider>();
    // The zone spans heights 1.75 to 2.25, so a ball of radius 0.5 enters with its centre at 2.75
    // and leaves at 1.25. That is before it lands at 0.5, hence both exits precede the ground
    // contact in the log.
    box->size = {4, 0.5f, 4};
    box->isTrigger = true;
    SceneObject* ball = Ball("ball", {0, 4, 0});
    Record(zone, "zone");
    Record(ball, "ball");
    Step(150);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.03f) << "fell through the zone onto the ground";
    EXPECT_EQ(log, (Log{"zone.TriggerEnter(ball)", "ball.TriggerEnter(zone)", "zone.TriggerExit(ball)",
                        "ball.TriggerExit(zone)", "ball.CollisionEnter(ground)"}));
}

TEST_F(Contacts, TriggerMomentsNeedABodyOnOneSide) {
    SceneObject* wall = scene.CreateObject("wall");
    wall->AddComponent<BoxCollider>();
    SceneObject* zone = scene.CreateObject("zone");
    zone->AddComponent<SphereCollider>()->isTrigger = true;
    Record(wall, "wall");
    Record(zone, "zone");
    Step(3);
    EXPECT_TRUE(log.empty()) << "static trigger on a static collider";

    // Both shapes have overlapped at the origin since the start. Gaining a body is what makes the
    // existing overlap report, with no movement needed.
    zone->AddComponent<Rigidbody>()->setIsKinematic(true);
    Step(3);
    EXPECT_EQ(log, (Log{"wall.TriggerEnter(zone)", "zone.TriggerEnter(wall)"})) << "a kinematic trigger reports";
}

TEST_F(Contacts, IgnoredLayersPassThroughEachOther) {
    SceneObject* ground = Ground();
    ground->layer = 9;
    SceneObject* ball = Ball("ball", {0, 1, 0});
    ball->layer = 8;
    Record(ball, "ball");
    Physics::IgnoreLayerCollision(8, 9);
    // Asked with the layers swapped, since the ignore setting must hold for the pair in either
    // order.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    Step(50);
    EXPECT_TRUE(log.empty());
    EXPECT_LT(ball->transform().position().y, -1.0f);

    Physics::IgnoreLayerCollision(8, 9, false);
    // The first ball is already well below the ground and can't land any more, so a fresh one
    // shows that the pair collides again.
    SceneObject* second = Ball("second", {3, 1, 0});
    second->layer = 8;
    Step(80);
    EXPECT_NEAR(second->transform().position().y, 0.5f, 0.03f);
}

TEST_F(Contacts, ChangingAnObjectsLayerAtRunTimeRefilters) {
    SceneObject* ground = Ground();
    ground->layer = 9;
    Physics::IgnoreLayerCollision(8, 9);
    SceneObject* ball = Ball("ball", {0, 0.5f, 0});
    Step(40);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.03f) << "layer 0 meets layer 9";
    // The ball is at rest on the ground here, so the new layer has to undo a contact that already
    // exists, not just filter new ones.
    ball->layer = 8;
    Step(40);
    EXPECT_LT(ball->transform().position().y, -0.5f);
}

TEST_F(Contacts, CompoundChildrenOnIgnoredLayersPassThrough) {
    SceneObject* ground = Ground();
    ground->layer = 9;
    Physics::IgnoreLayerCollision(8, 9);
    SceneObject* body = scene.CreateObject("body");
    body->transform().setPosition({0, 2, 0});
    body->AddComponent<Rigidbody>();
    SceneObject* ghost = scene.CreateObject("ghost", &body->transform());
    ghost->layer = 8;
    // The ghost's bottom is 1.5 below the body's origin. If it met the ground the body would rest
    // at 1.5; with only the solid child counting, it rests at 0.5.
    ghost->transform().setLocalPosition({0, -1, 0});
    ghost->AddComponent<SphereCollider>();
    SceneObject* solid = scene.CreateObject("solid", &body->transform());
    solid->AddComponent<SphereCollider>();
    Step(150);
    EXPECT_NEAR(body->transform().position().y, 0.5f, 0.05f) << "rests on the child that meets the ground";
}

TEST_F(Contacts, ADisabledColliderEndsSilentlyAndBeginsAgainWhenBack) {
    SceneObject* ground = Ground();
    SceneObject* ball = Ball("ball", {0, 0.5f, 0});
    Record(ground, "ground");
    auto* sphere = ball->GetComponent<SphereCollider>();
    // Without gravity the ball stays at touching height while its collider is off, so switching it
    // back on must begin the contact again.
    ball->GetComponent<Rigidbody>()->setUseGravity(false);
    Step(3);
    sphere->setEnabled(false);
    Step(3);
    sphere->setEnabled(true);
    Step(3);
    EXPECT_EQ(log, (Log{"ground.CollisionEnter(ball)", "ground.CollisionEnter(ball)"}));
}

TEST_F(Contacts, ResetRebuildsTheWorldAndKeepsTheSettings) {
    SceneObject* ground = Ground();
    SceneObject* ball = Ball("ball", {0, 0.5f, 0});
    Record(ball, "ball");
    // Set only to be read back after the reset, as proof that the setting outlives the rebuilt
    // world.
    Physics::IgnoreLayerCollision(8, 9);
    Step(20);
    PhysicsWorld::Main().Reset();
    EXPECT_EQ(PhysicsWorld::Main().contactCount(), 0u);
    Step(20);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.03f) << "rebuilt from the components";
    EXPECT_EQ(log, (Log{"ball.CollisionEnter(ground)", "ball.CollisionEnter(ground)"})) << "contacts start afresh";
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 9));
    (void)ground;
}

TEST_F(Contacts, DisabledReceiversHearNothing) {
    SceneObject* ground = Ground();
    SceneObject* ball = Ball("ball", {0, 1, 0});
    // This disables the receiver, not the ground's collider, so the ball still lands and reports.
    Record(ground, "ground")->setEnabled(false);
    Record(ball, "ball");
    Step(60);
    EXPECT_EQ(log, (Log{"ball.CollisionEnter(ground)"}));
}


// Two balls reach a trigger in the same step. Whatever the first moment's handler does to a
// party, the pair moments still queued for that step must not reach a party that is gone.
TEST_F(Contacts, APartySwitchedOffOrGoneHearsNoMoreMomentsOfThatStep) {
    struct Case {
        const char* what;
        std::function<void(SceneObject& zone, Collider& zoneCollider)> onFirstEnter;
    };
    const Case cases[] = {
        {"collider off", [](SceneObject&, Collider& c) { c.setEnabled(false); }},
        {"object inactive", [](SceneObject& z, Collider&) { z.SetActive(false); }},
        {"object destroyed", [this](SceneObject& z, Collider&) { scene.Destroy(z); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from an empty scene, world and log; otherwise leftovers from the
        // previous case would show up in the comparison.
        scene.Clear();
        PhysicsWorld::Main().Reset();
        log.clear();
        SceneObject* zone = scene.CreateObject("zone");
        auto* box = zone->AddComponent<BoxCollider>();
        // Six wide, the zone reaches from x -3 to 3 and so lies under both balls. They start at
        // the same height and reach its top at 0.25 in the same step.
        box->size = {6, 0.5f, 2};
        box->isTrigger = true;
        SceneObject* left = Ball("left", {-1.5f, 1, 0});
        SceneObject* right = Ball("right", {1.5f, 1, 0});
        auto* zoneSide = Record(zone, "zone");
        Record(left, "left");
        Record(right, "right");
        bool first = true;
        zoneSide->onTriggerEnter = [&](Collider&) {
            // exchange returns the old value and stores false, so only the first moment acts on
            // the zone and any later one would merely be logged.
            if (!std::exchange(first, false)) return;
            c.onFirstEnter(*zone, *box);
        };
        Step(40);
        // One line for four possible enters: the left ball isn't told either, though it is still
        // there, because its pair ended with the zone. The balls fall on past the zone within
        // these steps, and no exits are logged.
        EXPECT_EQ(log, (Log{"zone.TriggerEnter(left)"})) << "both balls entered in one step";
    }
}

}  // namespace
