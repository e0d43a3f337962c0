/*
 * Plays short scenes with a player, a ball carrier and simulated fingers, and checks charging,
 * throwing, collisions and the end of a level. Most tests begin with the fixture's Play, then send
 * finger moments and advance game time in ticks, because much of a throw happens after the
 * release. Contacts are often handed to the handlers directly, so that their moment is exact.
 * Tests that loop over cases restart the scene first, which keeps balls, locks and pending steps
 * of one case out of the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <stdexcept>
#include <vector>

#include "enemies/Enemy.h"
#include "enemies/EnemyBase.h"
#include "enemies/Obstacle.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/SpringJoint.h"
#include "tests/player/PlayerScene.h"
#include "utils/Launch.h"

using Code::Ball;
using Code::PlayerState;
using Mirel::MirelEvents;
using platform::Vector3;

namespace {

using bt_test::ExpectNear;

class PlayerControllerTest : public bt_test::PlayerScene {
protected:
    // A player with a full carrier, in play.
    void Play(Vector3 spawnPoint = {0, 0, 1.6f}) {
        // The tick must come after the carrier is added and before play starts: it fills the
        // carrier, and the ball counts in the tests start from that five.
        AddParticleManager();
        AddPlayer(spawnPoint);
        AddCarrier();
        Tick();  // the carrier takes its five balls
        ASSERT_EQ(carrier->currenBalls.size(), 5u);
        StartPlay();
    }

    // A collider on its own object, for contact moments delivered by hand.
    template <class C = platform::BoxCollider>
    C* MakeCollider(const std::string& name, const std::string& tag = "Untagged") {
        platform::SceneObject* obj = scene.CreateObject(name);
        obj->tag = tag;
        return obj->AddComponent<C>();
    }
    // The ball's velocity after one physics step that nothing else pushes in: pushes given to a
    // body reach its velocity in the step.
    Vector3 VelocityAfterAStep(Ball& ball) {
        // Stepping only the physics keeps the player's own update from charging or moving the ball
        // between the release and the reading.
        platform::PhysicsWorld::Main().Step(scene, 0.02f);
        return ball.rb->velocity();
    }

    // Fills in only the other collider, so it suits handlers that decide by what was hit and not
    // by contact points or speeds.
    static platform::Collision ContactWith(platform::Collider& other) {
        platform::Collision c;
        c.collider = &other;
        return c;
    }

    // An enemy base 12 units ahead with one enemy standing on it.
    Code::EnemyBase* MakeBase(Code::Enemy** enemyOut = nullptr) {
        // The base and its enemy are put together between CreateForBuild and FinishBuild, so the
        // enemy is already in place when the base is finished. A caller that needs the enemy
        // passes a pointer to receive it; null skips that.
        platform::SceneObject* base = scene.CreateForBuild("Base", nullptr);
        base->AddComponent<platform::BoxCollider>()->isTrigger = true;
        auto* enemyBase = base->AddComponent<Code::EnemyBase>();
        platform::SceneObject* enemyObj = scene.CreateForBuild("Enemy", &base->transform());
        enemyObj->transform().setPosition({2, 1, 12});
        enemyObj->AddComponent<platform::Animator>();
        // The collider's centre sits 0.9 above the enemy's origin, so the body and the feet are
        // different targets and the aimed throw can tell them apart.
        enemyObj->AddComponent<platform::BoxCollider>()->center = {0, 0.9f, 0};
        auto* enemy = enemyObj->AddComponent<Code::Enemy>();
        scene.FinishBuild(*base);
        if (enemyOut) *enemyOut = enemy;
        return enemyBase;
    }
};

TEST_F(PlayerControllerTest, EveryBallOnTheRopeCostsOneCarriedBall) {
    Play();
    // The count is read inside the spawn event. It starts at 4 and not 5, which shows that the
    // carried ball is already spent when listeners hear of the new one.
    std::vector<std::size_t> carriedAtSpawn;
    int throws = 0;
    player->onSpawnBall.Subscribe(this, [&](Ball&) { carriedAtSpawn.push_back(carrier->currenBalls.size()); });
    player->onThrow.Subscribe(&throws, [&] { ++throws; });

    // Six release cycles: the first finger-down spawns, every throw's follow-up spawns the next
    // while carried balls remain.
    for (int i = 0; i < 6; ++i) {
        FingerDown();
        Tick();
        FingerUp();
        // The 0.3 s wait outlasts the 0.25 s between a release and the next ball. The first cycle
        // therefore spawns twice, leaving 4 and then 3 carried balls, and the next three cycles
        // spawn once each, down to 0.
        Ticks(15, 0.02f, false);
    }
    EXPECT_EQ(carriedAtSpawn, (std::vector<std::size_t>{4, 3, 2, 1, 0}));
    EXPECT_TRUE(carrier->currenBalls.empty());
    EXPECT_EQ(scene.Find("Pickup"), nullptr) << "every spent pickup is destroyed";
    // With nothing left to spawn, the last thrown ball stays current and the sixth release
    // throws it once more.
    EXPECT_EQ(throws, 6);
    ASSERT_NE(player->CurrentBall(), nullptr);
}

TEST_F(PlayerControllerTest, FingerDownSpawnsOnlyInPlayAndOutsideUi) {
    struct Case {
        GameState phase;
        bool overGui;
        bool spawns;
    };
    for (const Case& c : {Case{GameState::Game, false, true}, Case{GameState::Game, true, false},
                          Case{GameState::Boot, false, false}, Case{GameState::Win, false, false}}) {
        SCOPED_TRACE(testing::Message() << ToString(c.phase) << (c.overGui ? " over UI" : ""));
        Restart();
        Play();
        // The phase is set after Play because starting play puts the game in its playing phase and
        // would overwrite the case.
        MirelEvents::gameState = c.phase;
        FingerDown(c.overGui);
        EXPECT_EQ(player->CurrentBall() != nullptr, c.spawns);
        EXPECT_EQ(player->Down(), c.spawns);
        EXPECT_EQ(carrier->currenBalls.size(), c.spawns ? 4u : 5u);
    }
}

TEST_F(PlayerControllerTest, ReleaseOverUiKeepsChargingUntilAReleaseOutsideUi) {
    Play();
    FingerDown();
    Ball* ball = player->CurrentBall();
    // A release over UI is ignored as a whole: the finger still counts as down and no throw is
    // locked in.
    FingerUp(/*overGui=*/true);
    EXPECT_TRUE(player->Down());
    EXPECT_FALSE(player->ThrowLock()) << "nothing thrown";
    FingerUp();
    EXPECT_FALSE(player->Down());
    EXPECT_TRUE(player->ThrowLock());
    // The thrown ball stays current right after the release, since its successor only appears
    // later in the throw.
    EXPECT_EQ(player->CurrentBall(), ball);
}

TEST_F(PlayerControllerTest, StretchThrowLeavesAtTheHandsPaceWithTheImpulse) {
    // Direction (0, 0.5, 1), force 20, ball 1.6 from the character: impulse (0, 4, 8). Whatever
    // the ball swung on the rope is dropped: it leaves at the hand's pace (the walk's 5 units/s,
    // nothing while the character waits) plus the impulse. A ball already off its rope (thrown
    // again for want of a new one) keeps its speed and gets the impulse on top.
    struct Case {
        float mass;
        PlayerState state;
        bool offTheRope;
        Vector3 before;  // what the impulse adds to
    };
    const Vector3 swing{1, -2, 0};
    // With mass 2 the impulse adds (0, 2, 4), so a walking throw leaves at (0, 2, 9). The ball off
    // its rope keeps its swing and leaves at (1, -2, 0) + (0, 4, 8) = (1, 2, 8).
    for (const Case& c : {Case{1, PlayerState::Walking, false, {0, 0, 5}}, Case{2, PlayerState::Walking, false, {0, 0, 5}},
                          Case{1, PlayerState::Waiting, false, {0, 0, 0}}, Case{1, PlayerState::Walking, true, swing}}) {
        SCOPED_TRACE(testing::Message() << "mass " << c.mass << (c.state == PlayerState::Waiting ? ", waiting" : "")
                                        << (c.offTheRope ? ", off the rope" : ""));
        Restart();
        Play({0, 0, 1.6f});
        player->playerState = c.state;
        FingerDown();
        Ball* ball = player->CurrentBall();
        ball->rb->setMass(c.mass);
        ball->rb->setVelocity(swing);
        if (c.offTheRope) {
            // Destruction waits for the flush, so without it the joint would still be there at the
            // release and the case would be an ordinary throw.
            scene.Destroy(*ball->joint);
            scene.FlushDestroyed();
        }
        FingerUp();
        ExpectNear(VelocityAfterAStep(*ball), c.before + Vector3{0, 4, 8} / c.mass);
    }
}

TEST_F(PlayerControllerTest, ANewBallStartsAtTheHandsPace) {
    Play();
    FingerDown();
    // No tick runs after the press, so the pace must be given to the ball at its creation and not
    // by a later step.
    ExpectNear(player->CurrentBall()->rb->velocity(), {0, 0, 5});
}

TEST_F(PlayerControllerTest, ThrowHeightFollowsTheBallBodySizeOnEveryFingerUpdate) {
    Play();
    FingerUpdate();
    EXPECT_FLOAT_EQ(Config().throwDirection.y, 0.5f) << "no ball yet: unchanged";
    MirelEvents::gameState = GameState::Game;
    FingerDown();
    // Only the y scale differs from 1, which shows that the height is taken from y: a scale of 1
    // would map to 0.33 instead of 0.375.
    player->CurrentBall()->transform().GetChild(0)->setLocalScale({1, 1.1f, 1});
    MirelEvents::gameState = GameState::Boot;  // updates work outside play too
    FingerUpdate();
    // 1.1 in the scale range (0.6, 1.6) maps to 0.375 in the height range (0.15, 0.6).
    EXPECT_FLOAT_EQ(Config().throwDirection.y, 0.375f);
    EXPECT_FLOAT_EQ(Config().throwDirection.z, 1.0f);
}

TEST_F(PlayerControllerTest, AimedThrowInAnEnemyBaseLaunchesOntoItsFirstEnemy) {
    struct Case {
        const char* name;
        bool enterBase;
        PlayerState state;
        bool aimed;
    };
    for (const Case& c : {Case{"waiting in a base", true, PlayerState::Waiting, true},
                          Case{"walking in a base", true, PlayerState::Walking, false},
                          Case{"waiting with no base", false, PlayerState::Waiting, false}}) {
        SCOPED_TRACE(c.name);
        Restart();
        Play({0, 0, 1.6f});
        Code::Enemy* enemy = nullptr;
        Code::EnemyBase* base = MakeBase(&enemy);
        // Entering a base makes the player wait, so the state of the case is set afterwards; in
        // the other order the walking case would be waiting too.
        if (c.enterBase) player->EnterEnemyBase(base);
        player->playerState = c.state;

        FingerDown();
        Ball* ball = player->CurrentBall();
        // The mass separates the two kinds of throw: an aimed launch sets the same velocity for
        // any mass, while the plain impulse (0, 4, 8) is halved. The velocity given next must
        // leave no trace in either.
        ball->rb->setMass(2);
        ball->rb->setVelocity({3, 3, 3});
        // A stiff rope tied well above the character: the joint stays on for 0.05 s after the
        // release, but must not pull.
        ball->joint->autoConfigureConnectedAnchor = false;
        ball->joint->connectedAnchor = {0, 3, 0};
        ball->joint->spring = 50;
        ball->joint->damper = 5;
        // The launch is computed from the place of release, so the position is read before the
        // finger goes up and the step moves the ball.
        const Vector3 from = ball->transform().position();
        FingerUp();

        if (c.aimed) {
            // At the middle of the enemy's body (its collider), not at its feet.
            const Vector3 body = enemy->transform().position() + Vector3{0, 0.9f, 0};
            const auto launch = _Game::Code::Utils::Launch::CalculateLaunchData(body, from, 3);
            ExpectNear(VelocityAfterAStep(*ball), launch.initialVelocity);
        } else {
            // Entering a base is not enough for an aimed throw, and neither is waiting. With one
            // of them missing the stretch throw applies: (0, 2, 9) when walking and (0, 2, 4) when
            // waiting.
            const Vector3 hand = c.state == PlayerState::Walking ? Vector3{0, 0, 5} : Vector3{};
            ExpectNear(VelocityAfterAStep(*ball), hand + Vector3{0, 4, 8} / 2);
        }
    }
}

TEST_F(PlayerControllerTest, ChargeStiffensTheSpringWeighsAndGrowsTheBall) {
    // At distance 6 the spring runs past the end of its range: 5 + 6 / 4 * 15 = 27.5. The tension
    // does not: |1 - 6| = 5 is cut to 4 and doubled to 8. At 0.5 the ball is nearer than 1, yet
    // the tension is still positive, 2 * 0.5 = 1.
    struct Case {
        float distance;  // of the ball from the character when the step begins
        float spring;
        float tension;
    };
    // spring = Remap(d, 0, 4, 5, 20), unclamped; tension = 2 * clamp(|1 - d|, 0, 4).
    for (const Case& c : {Case{1.6f, 11.0f, 1.2f}, Case{0.5f, 6.875f, 1.0f}, Case{6.0f, 27.5f, 8.0f}}) {
        SCOPED_TRACE(testing::Message() << "d = " << c.distance);
        Restart();
        Play();
        player->playerState = PlayerState::Waiting;  // the character stays at the origin
        FingerDown();
        Ball* ball = player->CurrentBall();
        // A charging step adds 0.04 to the scale, so the first would reach 0.54 and is raised to
        // 0.6. The masses lag one step behind and rise by 1.5 per unit of scale: 0.35 at 0.5, 0.5
        // at 0.6 and 0.56 at 0.64.
        std::vector<float> masses, scales;
        for (int step = 0; step < 3; ++step) {
            // The ball is put back and stopped before each step; otherwise the pull of the
            // previous step would change the distance and with it the expected spring and tension.
            ball->transform().setPosition({0, 0, c.distance});
            ball->rb->setVelocity(Vector3::zero());
            Tick();
            masses.push_back(ball->rb->mass());
            scales.push_back(ball->transform().GetChild(0)->localScale().x);
            EXPECT_NEAR(ball->joint->spring, c.spring, 1e-4f);
            EXPECT_NEAR(player->Tension(), c.tension, 1e-4f);
            EXPECT_LT(ball->rb->velocity().z, 0) << "pulled back along -z";
            // The flag is true while the ball is still held on its rope, so it can't be read as a
            // sign of a release.
            EXPECT_TRUE(ball->throwed);
        }
        // The mass follows the scale before each step's growth: 0.5 (start), 0.6, 0.64.
        EXPECT_NEAR(masses[0], 0.35f, 1e-4f);
        EXPECT_NEAR(masses[1], 0.5f, 1e-4f);
        EXPECT_NEAR(masses[2], 0.56f, 1e-4f);
        EXPECT_NEAR(scales[0], 0.6f, 1e-5f) << "growth clamps to the range's bottom";
        EXPECT_NEAR(scales[1], 0.64f, 1e-5f);
        EXPECT_NEAR(scales[2], 0.68f, 1e-5f);
    }
}

TEST_F(PlayerControllerTest, ChargeResetsWhenTheFingerIsUp) {
    Play();
    FingerDown();
    Ticks(10);
    EXPECT_GT(player->BallScale(), 0.6f);
    FingerUp();
    // The scale is checked a tick after the release, when it is back at the 0.5 that a charge
    // starts from.
    Tick();
    EXPECT_FLOAT_EQ(player->BallScale(), 0.5f);
}

TEST_F(PlayerControllerTest, ThrowTimelineFromReleaseToPop) {
    Play();
    FingerDown();
    Tick();
    Ball* first = player->CurrentBall();
    // The reference turns null when the ball is destroyed, which is how its end is noticed. The
    // raw pointer is kept only to compare with the current ball once the throw is running.
    platform::Ref<Ball> thrown(first);
    auto* collider = first->GetComponent<platform::SphereCollider>();
    FingerUp();

    // Game time (in ticks of 0.01 s) at which each step of the throw was first seen.
    std::map<std::string, int> seen;
    auto mark = [&](const std::string& what, bool now, int tick) {
        // Only the first sighting is stored, because most of these conditions stay true on later
        // ticks.
        if (now && !seen.count(what)) seen[what] = tick;
    };
    for (int tick = 1; tick <= 320; ++tick) {
        Tick(0.01f, false);
        mark("joint removed", thrown && !thrown->joint, tick);
        mark("next ball", player->CurrentBall() && player->CurrentBall() != first, tick);
        mark("lock cleared", !player->ThrowLock(), tick);
        // The reference is tested first because the collider goes away with the ball and must not
        // be read after that.
        mark("collider off", thrown && !collider->enabled(), tick);
        mark("ball gone", !thrown, tick);
        mark("pop", CountRoots("Pop") > 0, tick);
    }
    // The rope goes 0.05 s after the release, the next ball and the unlock follow 0.2 s later, the
    // collider goes off 2 s after the rope and the ball is gone 1 s after that. A step that never
    // happened reads as 0 from the map and fails.
    EXPECT_EQ(seen["joint removed"], 5);
    EXPECT_EQ(seen["next ball"], 25);
    EXPECT_EQ(seen["lock cleared"], 25);
    EXPECT_EQ(seen["collider off"], 205);
    EXPECT_EQ(seen["ball gone"], 305);
    EXPECT_EQ(seen["pop"], 305);
    // Two of the five balls are spent: the thrown one and its successor.
    EXPECT_EQ(carrier->currenBalls.size(), 3u);
}

TEST_F(PlayerControllerTest, AFailingSpawnAfterAThrowStillUnlocksThrowing) {
    Play();
    FingerDown();
    Tick();
    bool fail = true;
    // Subscribing after the first ball exists leaves that spawn alone. The exchange lets the
    // handler throw once, on the follow-up spawn, so that later spawns work.
    player->onSpawnBall.Subscribe(this, [&](Ball&) {
        if (std::exchange(fail, false)) throw std::runtime_error("the next ball went wrong");
    });
    FingerUp();
    {
        platform::LogCapture log;
        // The 0.3 s cover the follow-up spawn at 0.25 s. The exception must not escape the ticks;
        // it has to end up as a single error in the captured log.
        Ticks(30, 0.01f, false);
        ASSERT_EQ(log.entries.size(), 1u) << "the failure is reported";
        EXPECT_EQ(log.entries[0].level, platform::LogLevel::Error);
    }
    EXPECT_FALSE(fail);
    EXPECT_FALSE(player->ThrowLock()) << "throwing must not stay locked for the level";

    int throws = 0;
    player->onThrow.Subscribe(&throws, [&] { ++throws; });
    // A full press and release shows that throwing really works again, beyond the cleared flag.
    FingerDown();
    Tick();
    FingerUp();
    Tick();
    EXPECT_EQ(throws, 1);
}

TEST_F(PlayerControllerTest, EnemyHitPopsTheBallTwoSecondsLaterAndHurtsOnce) {
    Play();
    Code::Enemy* enemy = nullptr;
    MakeBase(&enemy);
    auto* guardA = scene.CreateObject("GuardA", &enemy->transform());
    auto* guardB = scene.CreateObject("GuardB", &enemy->transform());
    enemy->guards = {guardA, guardB};
    auto* part = enemy->GetComponent<platform::BoxCollider>();
    // MakeBase does not set this tag, so it has to come from the enemy's own set-up. The contact
    // below is delivered with this collider.
    ASSERT_EQ(part->gameObject().tag, "Part");

    FingerDown();
    Tick();
    platform::Ref<Ball> ball(player->CurrentBall());
    FingerUp();
    Ticks(50, 0.01f, false);  // 0.5 s after the throw
    // The contact takes one guard, the first in the list; the repeated contact must leave the
    // second guard active and listed.
    ball->OnCollisionEnter(ContactWith(*part));
    ball->OnCollisionEnter(ContactWith(*part));  // a second contact is ignored
    EXPECT_FALSE(guardA->activeSelf());
    EXPECT_TRUE(guardB->activeSelf());
    EXPECT_EQ(enemy->guards.size(), 1u);

    int goneAt = 0;
    // Counting goes on from the 50 ticks already played, so the number is the time since the
    // release. The hit at 50 plus 200 ticks gives 250, well before the 305 of a ball that hits
    // nothing.
    for (int tick = 51; tick <= 320 && !goneAt; ++tick) {
        Tick(0.01f, false);
        if (!ball) goneAt = tick;
    }
    EXPECT_EQ(goneAt, 250) << "hit + 1 s + 1 s shrink";
    EXPECT_EQ(CountRoots("Pop"), 1);
}

TEST_F(PlayerControllerTest, ObstacleHitCostsBallsAndHoldsThePlayerHalfASecond) {
    Play();
    platform::SceneObject* obstacleObj = scene.CreateForBuild("Obstacle", nullptr);
    auto* box = obstacleObj->AddComponent<platform::BoxCollider>();
    auto* obstacle = obstacleObj->AddComponent<Code::Obstacle>();
    platform::SceneObject* normal = scene.CreateForBuild("Normal", &obstacleObj->transform());
    platform::SceneObject* pieces = scene.CreateForBuild("Pieces", &obstacleObj->transform());
    pieces->SetActive(false);
    // The whole and the broken form are assigned before the build is finished, so the obstacle is
    // complete when it goes into the scene.
    obstacle->normalGo = normal;
    obstacle->breakedGo = pieces;
    scene.FinishBuild(*obstacleObj);
    auto* wall = MakeCollider("Wall");

    // The plain wall comes first, while the carrier is full and the player walks, so a cost or a
    // stop charged to any collision would show here.
    player->OnCollisionEnter(ContactWith(*wall));
    EXPECT_EQ(carrier->currenBalls.size(), 5u) << "only obstacles cost balls";
    EXPECT_EQ(player->playerState, PlayerState::Walking);

    player->OnCollisionEnter(ContactWith(*box));
    EXPECT_FALSE(normal->activeSelf()) << "the obstacle broke";
    EXPECT_EQ(carrier->currenBalls.size(), 3u) << "loseBallCountWhenCollision = 2";
    EXPECT_TRUE(player->animator->IsTriggerSet("damage"));
    EXPECT_EQ(player->playerState, PlayerState::Waiting);

    Ticks(20, 0.01f, false);
    // Entering a base also makes the player wait, but it neither restarts nor cancels the
    // recovery. After 20 + 29 ticks the player still waits and the 50th, at 0.5 s, sets it
    // walking.
    player->EnterEnemyBase(MakeBase());  // the recovery does not care
    Ticks(29, 0.01f, false);
    EXPECT_EQ(player->playerState, PlayerState::Waiting);
    Tick(0.01f, false);
    EXPECT_EQ(player->playerState, PlayerState::Walking);
    EXPECT_EQ(MirelEvents::gameState, GameState::Game) << "3 balls remain: the level goes on";
}

TEST_F(PlayerControllerTest, WalkingIntoTheFinishWinsAndDances) {
    Play();
    platform::SceneObject* finish = scene.CreateObject("Finish");
    finish->tag = "Finish";
    finish->transform().setPosition({0, 1, 3});
    auto* volume = finish->AddComponent<platform::BoxCollider>();
    volume->isTrigger = true;
    // The volume is 0.5 deep around z 3, so its near face is at 2.75. As a trigger it reports the
    // player's entry without standing in the way.
    volume->size = {6, 2, 0.5f};

    Ticks(50);  // 5 units/s: the finish is reached within a second
    EXPECT_EQ(MirelEvents::gameState, GameState::Win);
    EXPECT_TRUE(MirelEvents::endGame);
    EXPECT_EQ(player->playerState, PlayerState::Waiting);
    EXPECT_TRUE(player->animator->IsTriggerSet("dance"));
    EXPECT_TRUE(player->gameObject().activeSelf()) << "a win leaves the character standing";
    EXPECT_FLOAT_EQ(player->GetComponent<Code::RigidbodyMover>()->speed, 0);
    // Speed 0 alone would not show that leftover velocity is gone, so the position is compared
    // after further ticks.
    const float z = player->transform().position().z;
    Ticks(10);
    EXPECT_FLOAT_EQ(player->transform().position().z, z) << "stopped";
}

TEST_F(PlayerControllerTest, OtherTriggersAreIgnored) {
    Play();
    auto* zone = MakeCollider("Zone", "Ground");
    zone->isTrigger = true;
    // The handler is called directly with a trigger of another tag, so the result depends on the
    // tag and not on where the zone lies.
    player->OnTriggerEnter(*zone);
    EXPECT_EQ(MirelEvents::gameState, GameState::Game);
    EXPECT_EQ(player->playerState, PlayerState::Walking);
}

TEST_F(PlayerControllerTest, EndOfPlayStopsThePlayerAndALossHidesIt) {
    for (bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        Restart();
        Play();
        // A place away from the start makes the position of the explosion meaningful: it must
        // appear where the player was lost.
        player->transform().setPosition({1, 0, 7});
        // The result travels in the event's data, and that value alone decides whether the player
        // stays visible or is replaced by an explosion. The stop is the same for both.
        MirelEvents::EndGame(Mirel::DataContainer().Add(Mirel::kStateKey, won));
        EXPECT_EQ(player->playerState, PlayerState::Waiting);
        EXPECT_FLOAT_EQ(player->GetComponent<Code::RigidbodyMover>()->speed, 0);
        EXPECT_EQ(player->gameObject().activeSelf(), won);
        EXPECT_EQ(CountRoots("BigExplosion"), won ? 0 : 1);
        if (!won) ExpectNear(scene.Find("BigExplosion")->transform().position(), {1, 0, 7});
    }
}

TEST_F(PlayerControllerTest, StartOfPlayWalksAndDropsTheHeldFinger) {
    AddParticleManager();
    AddPlayer();
    AddCarrier();
    EXPECT_EQ(player->playerState, PlayerState::Waiting) << "from creation";
    // The test builds its own scene because the finger has to be down before play starts, and Play
    // would already have started it. The phase is set by hand so that the press is accepted.
    MirelEvents::gameState = GameState::Game;
    FingerDown();
    EXPECT_TRUE(player->Down());
    StartPlay();
    EXPECT_FALSE(player->Down());
    EXPECT_EQ(player->playerState, PlayerState::Walking);
}

TEST_F(PlayerControllerTest, EnemyBaseHooksHoldAndReleaseWhateverTheState) {
    Play();
    Code::EnemyBase* first = MakeBase();
    Code::EnemyBase* second = MakeBase();
    // Leaving sets the player walking without checking for a base, so an unmatched exit is
    // harmless to the state.
    player->ExitEnemyBase();
    EXPECT_EQ(player->playerState, PlayerState::Walking) << "released though in no base";
    player->EnterEnemyBase(first);
    // Entering replaces the remembered base and does not stack: one exit after two entries clears
    // it and lets the player walk.
    player->EnterEnemyBase(second);
    EXPECT_EQ(player->subscribedEnemyBase.get(), second);
    EXPECT_EQ(player->playerState, PlayerState::Waiting);
    player->ExitEnemyBase();
    EXPECT_FALSE(player->subscribedEnemyBase);
    EXPECT_EQ(player->playerState, PlayerState::Walking);
}

TEST_F(PlayerControllerTest, InactivePlayerHearsNoFingersOrBus) {
    Play();
    player->gameObject().SetActive(false);
    // The player is switched off, on and off again. If switching on added a second subscription,
    // the last switch could leave one behind and the press or the lost game would still get
    // through.
    player->gameObject().SetActive(true);  // subscribes once again, not twice
    player->gameObject().SetActive(false);
    FingerDown();
    EXPECT_EQ(player->CurrentBall(), nullptr);
    MirelEvents::EndGame(Mirel::DataContainer().Add(Mirel::kStateKey, false));
    EXPECT_EQ(CountRoots("BigExplosion"), 0);
}

}  // namespace
