// The pieces the levels are built from, played in the real levels: what each is wired to do
// happens (a wrong path or method in a level file, or a relay that never hears its moment,
// shows here).
#include "GameRun.h"
#include "enemies/Enemy.h"
#include "level_behaviours/CollisionTrigger.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"
#include "player/PlayerController.h"

using testing_support::GameRun;

namespace {

// Times given to RunUntil, and the limit of WalkTo, are points on the game's clock, not durations,
// so they must rise from step to step within a test.
class LevelPieces : public GameRun {
protected:
    // The level number is an index from 0. The tap at 0.5 s starts play and takes four frames
    // itself, so a test goes on from about 0.57 s.
    void StartAt(int levelNo) {
        options.level = levelNo;
        ASSERT_TRUE(Boot());
        RunUntil(0.5);
        Tap(0.5f, 0.3f);
    }
    // A missing object fails the test but does not stop it, so callers assert on the result before
    // using it.
    platform::SceneObject* Named(const char* name) const {
        platform::SceneObject* o = platform::Scene::Active()->Find(name);
        EXPECT_NE(o, nullptr) << name;
        return o;
    }
    float PlayerZ() const { return Code::PlayerController::Instance()->transform().position().z; }
    // Returns without a word whether the character arrived or the clock ran out, so the caller has
    // to check which it was.
    void WalkTo(float z, double limit = 60) {
        while (PlayerZ() < z && platform::Time::timeAsDouble() < limit) Frames(1);
    }
};

TEST_F(LevelPieces, TheStickSlidesThePickupCartIntoTheLaneAndLetsGo) {
    StartAt(11);  // level 12
    platform::SceneObject* cart = Named("Cart1");
    ASSERT_NE(cart, nullptr);
    RunUntil(2);
    const float parked = cart->transform().position().x;
    // The stick sits bottom left; a finger pressed on it and dragged left pulls the cart left.
    platform::Vector2 s = platform::Touch::ScreenSize();
    platform::Touch::Press(0, {0.2f * s.x, 0.078f * s.y});
    Frames(2);
    platform::Touch::Move(0, {0.05f * s.x, 0.078f * s.y});
    RunUntil(3.2);
    EXPECT_LT(cart->transform().position().x, parked - 3);
    platform::Touch::Release(0);
    Frames(3);
    // Three frames let the release take effect before the position is read; the cart then has
    // about a third of a second in which any drift would show.
    const float letGo = cart->transform().position().x;
    RunUntil(3.6);
    EXPECT_NEAR(cart->transform().position().x, letGo, 0.05) << "the cart stops with the stick";
    EXPECT_EQ(Find({{"kind", "throw"}}), -1) << "a finger on the stick throws nothing";
}

TEST_F(LevelPieces, TheTargetBoardLowersThePlankAndWithoutItTheWaterEndsTheLevel) {
    for (bool hit : {true, false}) {
        SCOPED_TRACE(hit ? "board hit" : "board missed");
        // Each pass needs a program of its own, so the fixture is taken down and set up by hand.
        // The records are cleared only after TearDown, which still searches them for complaints,
        // and before the new run, so that Find sees this pass alone.
        TearDown();
        SetUp();
        records.clear();
        StartAt(14);  // level 15
        platform::SceneObject* board = Named("Switch1");
        platform::SceneObject* water = Named("Gap1");
        ASSERT_TRUE(board && water);
        const float gapZ = water->transform().position().z;
        if (hit) {
            auto* relay = board->transform().Find("Normal")->gameObject().GetComponent<Code::Utils::CollisionTrigger>();
            // Raising the relay's event stands in for a ball's hit: the test covers what the level
            // wires to the board, not the aim.
            relay->collisionEvents.collisionEnter.Invoke();
        }
        // If the loss stops the character short of the far side, the 30 s limit ends this walk.
        WalkTo(gapZ + 4, 30);
        int lost = Find({{"kind", "event"}, {"name", "EndGame"}, {"state", false}});
        if (hit) {
            EXPECT_EQ(lost, -1) << "walked over the plank";
            EXPECT_GT(PlayerZ(), gapZ + 3);
        } else {
            EXPECT_GE(lost, 0) << "fell in the water";
        }
    }
}

TEST_F(LevelPieces, ABombFinishesThePairAroundItAndTheBaseLetsTheCharacterThrough) {
    StartAt(7);  // level 8
    platform::SceneObject* bomb = Named("Bomb2");
    ASSERT_NE(bomb, nullptr);
    bomb->GetComponent<Code::Utils::CollisionTrigger>()->collisionEvents.triggerEnter.Invoke();
    Frames(2);
    EXPECT_FALSE(bomb->activeSelf());
    platform::SceneObject* base = Named("Base1");
    ASSERT_NE(base, nullptr);
    for (const char* enemy : {"Enemy1", "Enemy2"})
        EXPECT_FALSE(base->transform().Find(enemy)->gameObject().activeSelf()) << enemy;
    // A base that held the character would keep him short of this point until 30 s, and the check
    // below, one unit nearer, would fail.
    WalkTo(base->transform().position().z + 3, 30);
    EXPECT_GT(PlayerZ(), base->transform().position().z + 2) << "an empty base holds nobody";
}

TEST_F(LevelPieces, TheSlowMotionZoneSlowsTheGameWhileTheCharacterIsInside) {
    StartAt(13);  // level 14
    platform::SceneObject* zone = Named("SlowZone1");
    ASSERT_NE(zone, nullptr);
    const float mid = zone->transform().position().z;
    WalkTo(mid, 40);
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0.25f);
    // Six units past the zone's middle the character must be out of it, with normal speed
    // restored.
    WalkTo(mid + 6, 60);
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1);
}

TEST_F(LevelPieces, MagnetsGatherTheirRaftsIntoTheLane) {
    options.level = 12;  // level 13
    ASSERT_TRUE(Boot());
    // No tap here: one frame gives the raft's starting place before it has moved far, and the
    // magnets must work without play having begun.
    Frames(1);
    platform::SceneObject* raft = Named("Raft1");
    ASSERT_NE(raft, nullptr);
    const float start = std::abs(raft->transform().position().x);
    RunUntil(4);
    EXPECT_GT(start, 4);
    EXPECT_LT(std::abs(raft->transform().position().x), 1.5f);
}

TEST_F(LevelPieces, ABuoyKnockedAsideComesBackToItsSpot) {
    StartAt(11);  // level 12
    platform::SceneObject* buoy = Named("Buoy1");
    ASSERT_NE(buoy, nullptr);
    platform::Transform* ball = buoy->transform().Find("Float");
    const platform::Vector3 home = ball->position();
    // VelocityChange ignores mass, so the buoy leaves at 6 units a second sideways. It must first
    // be over 0.5 off in x, then end within 0.4 of home in all directions, which it can't do
    // without coming back.
    ball->gameObject().GetComponent<platform::Rigidbody>()->AddForce({6, 0, 0}, platform::ForceMode::VelocityChange);
    RunUntil(1.2);
    EXPECT_GT(std::abs(ball->position().x - home.x), 0.5f) << "the hit moves it";
    RunUntil(5);
    EXPECT_LT((ball->position() - home).magnitude(), 0.4f) << "pulled back and settled";
}

}  // namespace
