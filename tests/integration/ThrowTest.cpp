// Charging and throwing through the real scene with a held thumb: what each balloon costs, where a
// stretch throw goes, and the aimed throw that clears an enemy base.
#include <algorithm>
#include <filesystem>
#include <vector>

#include "PlayRun.h"
#include "game/Autoplay.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyBase.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"
#include "player/Ball.h"
#include "platform/scene/Prefab.h"

using testing_support::Ground;
using testing_support::Piece;
using testing_support::PlayRun;
using json = nlohmann::json;

namespace {

class Throwing : public PlayRun {
protected:
    // One throw as the trace tells it: the release and the first thing the ball touched.
    struct Flight {
        json thrown;                  // the "throw" record
        json hit;                     // the ball's "hit" record, or null when it touched nothing
        platform::Vector3 velocity;   // from the throw record
        platform::Vector3 landed;     // where it first touched something
        float distance = 0;           // landing z - release z
        double time = 0;              // release to first contact
        bool cameDown() const { return !hit.is_null(); }
    };

    static platform::Vector3 Xyz(const json& v) { return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()}; }

    // Holds for `hold` seconds, lifts, and follows the thrown ball to the first thing it touches.
    Flight ThrowAndFollow(double hold) {
        Flight f;
        const int before = static_cast<int>(records.size());
        HoldFor(hold);
        int t = Find({{"kind", "throw"}}, before);
        EXPECT_GE(t, 0) << "the lift threw a ball";
        if (t < 0) return f;
        f.thrown = records[t];
        f.velocity = Xyz(f.thrown["velocity"]);
        const int number = Count({{"kind", "throw"}});
        // The collider goes 2.05 s after the throw: nothing touched by then, nothing ever is.
        RunUntilThat([&] { return Find({{"kind", "hit"}, {"ball", number}}, before) >= 0; }, 2.1);
        if (int h = Find({{"kind", "hit"}, {"ball", number}}, before); h >= 0) {
            f.hit = records[h];
            f.landed = Xyz(f.hit["at"]);
            f.distance = f.landed.z - Xyz(f.thrown["from"]).z;
            f.time = f.hit["t"].get<double>() - f.thrown["t"].get<double>();
        }
        return f;
    }

    // A new run of the program on the same level: the same walk, the same first ball.
    void FreshRun() {
        app.reset();
        session.reset();
        records.clear();
        Mirel::MirelEvents::gameState = GameState::Boot;
        Mirel::MirelEvents::endGame = false;
        std::filesystem::remove_all(options.saveDir);
        BootAndPlay();
    }
};

TEST_F(Throwing, EveryBalloonOnTheRopeCostsOneCarriedBall) {
    UseLevel(json::array({Ground(200)}));
    BootAndPlay();
    RunFor(0.3);
    ASSERT_EQ(Carried(), 5);
    EXPECT_EQ(LastText("BallCountText"), "5");
    EXPECT_EQ(Player().CurrentBall(), nullptr);

    Hold();
    Frames(2);
    EXPECT_NE(Player().CurrentBall(), nullptr) << "the press hung a ball on the rope";
    EXPECT_EQ(Carried(), 4);
    EXPECT_EQ(LastText("BallCountText"), "4");
    Lift();
    RunFor(0.4);
    EXPECT_EQ(Carried(), 3) << "the throw hung the next ball 0.25 s later";

    // Each further throw pays for the ball that replaces it, until the carrier is empty; an
    // empty carrier hangs nothing new, and spending the last ball does not end the level.
    for (int expected : {2, 1, 0, 0}) {
        HoldFor(0.1);
        RunFor(0.4);
        EXPECT_EQ(Carried(), expected);
        EXPECT_EQ(LastText("BallCountText"), std::to_string(expected));
    }
    EXPECT_EQ(EndIndex(), -1);
    EXPECT_EQ(Player().playerState, Code::PlayerState::Walking);
}

// A balloon that comes back from the pool after a whole life (thrown, landed, popped) flies,
// lands and is traced exactly as a newly built one: the same run with every balloon built anew
// gives the same trace, record for record.
TEST_F(Throwing, ARecycledBalloonFliesAsANewOne) {
    UseLevel(json::array({Ground(400)}));
    struct Run {
        std::vector<json> records;
        std::vector<const Code::Ball*> balls;  // the ball on the rope before each throw
    };
    auto play = [&](bool recycling) {
        platform::Prefab::SetRecycling(recycling);
        FreshRun();
        Run run;
        RunFor(0.5);
        for (double wait : {4.0, 0.5, 0.5}) {  // the first ball has popped before the third hangs
            Hold();
            Frames(1);
            run.balls.push_back(Player().CurrentBall());
            RunFor(0.3);
            Lift();
            RunFor(wait);
        }
        RunFor(3.0);
        run.records = records;
        return run;
    };
    const Run recycled = play(true);
    const Run fresh = play(false);
    platform::Prefab::SetRecycling(true);
    ASSERT_EQ(recycled.balls.size(), 3u);
    EXPECT_EQ(recycled.balls[2], recycled.balls[0]) << "the third throw's balloon is the first one again";
    EXPECT_EQ(Count({{"kind", "throw"}}), 3);
    EXPECT_EQ(Count({{"kind", "hit"}}), 3) << "each balloon's first touch is traced, the recycled one's too";
    ASSERT_EQ(recycled.records.size(), fresh.records.size());
    for (std::size_t i = 0; i < fresh.records.size(); ++i)
        ASSERT_EQ(recycled.records[i], fresh.records[i]) << "record " << i;
}

struct StretchCase {
    double hold;
    friend void PrintTo(const StretchCase& c, std::ostream* os) { *os << "hold " << c.hold << " s"; }
};

class StretchThrow : public Throwing, public ::testing::WithParamInterface<StretchCase> {};

// Whatever the hold, the release sends the ball forward along the walk, straight ahead of the
// hand, and it comes down ahead of where it left.
TEST_P(StretchThrow, SendsTheBallForwardAlongTheWalk) {
    UseLevel(json::array({Ground(200)}));
    BootAndPlay();
    RunFor(0.5);
    Flight f = ThrowAndFollow(GetParam().hold);
    ASSERT_TRUE(f.cameDown()) << "the ball came down before its collider went";
    EXPECT_EQ(f.hit["tag"], "Ground");
    EXPECT_GT(f.velocity.z, 5) << "at least the walking pace";
    EXPECT_NEAR(f.velocity.x, 0, 0.01);
    EXPECT_NEAR(f.landed.x, Xyz(f.thrown["from"]).x, 0.05);
    EXPECT_GT(f.distance, 2) << "lands ahead of where it left";
}

INSTANTIATE_TEST_SUITE_P(Holds, StretchThrow,
                         ::testing::Values(StretchCase{0.02}, StretchCase{0.1}, StretchCase{0.3}, StretchCase{0.55}, StretchCase{0.8}));

// The throw curve a player learns: the longer the hold, the farther the ball goes (never more
// than a unit shorter for a longer hold), from a short drop for a tap to far down the road at a
// full charge, and no farther past it. A ball that hung on the rope before the press throws the
// same distance for the same hold as the first ball of a level.
TEST_F(Throwing, TheThrowCurveRisesWithTheHoldUpToACap) {
    UseLevel(json::array({Ground(200)}));
    const double holds[] = {0.05, 0.3, 0.6, 1.0, 1.4, 1.8, 2.4, 3.0};
    std::vector<float> reach;
    for (double hold : holds) {
        SCOPED_TRACE(testing::Message() << "hold " << hold << " s");
        FreshRun();
        RunFor(0.5);
        Flight f = ThrowAndFollow(hold);
        ASSERT_TRUE(f.cameDown()) << "the ball came down before its collider went";
        EXPECT_EQ(f.hit["tag"], "Ground");
        EXPECT_LT(f.time, 2.05);
        reach.push_back(f.distance);
    }
    EXPECT_LE(reach.front(), 6) << "a tap drops the ball close ahead";
    EXPECT_GE(reach[6], 35) << "a full charge throws far";
    for (std::size_t i = 1; i < reach.size(); ++i)
        EXPECT_GE(reach[i], reach[i - 1] - 1) << "hold " << holds[i] << " s against " << holds[i - 1] << " s";
    EXPECT_NEAR(reach[7], reach[6], 1) << "past a full charge the throw stays put";

    // The same holds after the ball hung 0.75 s on the rope (the one hung after a tap throw).
    for (std::size_t i : {std::size_t{0}, std::size_t{3}, std::size_t{6}}) {
        SCOPED_TRACE(testing::Message() << "hold " << holds[i] << " s after a 0.75 s hang");
        FreshRun();
        RunFor(0.5);
        Code::Ball* first = nullptr;
        HoldFor(0.05);
        first = Player().CurrentBall();
        ASSERT_TRUE(RunUntilThat([&] { return Player().CurrentBall() && Player().CurrentBall() != first; }, 1.0))
            << "the next ball hung 0.25 s after the throw";
        RunFor(0.75);
        Flight f = ThrowAndFollow(holds[i]);
        ASSERT_TRUE(f.cameDown());
        EXPECT_NEAR(f.distance, reach[i], 0.15 * reach[i]);
    }
}

// The bot foresees its hold from the game's own tuning and the hanging ball: the hold it picks for
// a distance ahead of the character lands the ball about there, whatever the tuning is.
TEST_F(Throwing, TheBotsHoldLandsTheBallWhereItAimed) {
    UseLevel(json::array({Ground(200)}));
    for (float want : {7.0f, 12.0f, 20.0f, 32.0f}) {
        SCOPED_TRACE(testing::Message() << want << " units ahead");
        FreshRun();
        RunFor(0.5);
        const float pressedAt = PlayerZ();
        Flight f = ThrowAndFollow(game::Autoplay::HoldFor(want));
        ASSERT_TRUE(f.cameDown());
        EXPECT_NEAR(f.landed.z - pressedAt, want, 0.1f * want);
    }
}

class EnemyBaseFight : public PlayRun {
protected:
    // Walks into the base and stops there.
    void WalkIntoTheBase() {
        ASSERT_TRUE(RunUntilThat([&] { return bool(Player().subscribedEnemyBase); }, 5.0)) << "reached the base";
        EXPECT_EQ(Player().playerState, Code::PlayerState::Waiting);
    }
};

TEST_F(EnemyBaseFight, TheAimedThrowKillsAnUnguardedEnemyAndThePlayerWalksOn) {
    UseLevel(json::array({Ground(), Piece("prefabs/EnemyBaseSingle", "Base", 10)}));
    BootAndPlay();
    platform::LogCapture logs;
    WalkIntoTheBase();
    Code::EnemyBase* base = Player().subscribedEnemyBase.get();
    ASSERT_EQ(base->enemies.size(), 1u);
    platform::Ref<Code::Enemy> enemy(base->GetEnemy());
    const float heldAt = PlayerZ();

    HoldFor(0.2);
    EXPECT_TRUE(RunUntilThat([&] { return logs.Contains("Dead"); }, 3.0)) << "the ball came down on the enemy";
    ASSERT_EQ(logs.Count("Dead"), 1);
    auto dead = std::find_if(logs.entries.begin(), logs.entries.end(), [](const auto& e) { return e.message == "Dead"; });
    EXPECT_EQ(dead->context, "Enemy1") << "logged with the enemy as its context";
    EXPECT_TRUE(enemy->isDead);
    EXPECT_FALSE(enemy->gameObject().activeSelf());
    EXPECT_TRUE(base->enemies.empty());

    // Released at once: no enemy left to hold the character.
    EXPECT_EQ(Player().playerState, Code::PlayerState::Walking);
    EXPECT_FALSE(Player().subscribedEnemyBase);
    EXPECT_NEAR(PlayerZ(), heldAt, 0.3) << "stood in the base until the enemy died";
    const float releasedAt = PlayerZ();
    RunFor(1.0);
    EXPECT_GT(PlayerZ(), releasedAt + 4) << "walks on at 5 units/s";
    EXPECT_EQ(EndIndex(), -1);
}

TEST_F(EnemyBaseFight, TheAimedThrowGoesToTheFirstSurvivorAndTheBaseHoldsWhileOneLives) {
    // The pair: an unguarded enemy on the left first, then one with a helmet on the right.
    UseLevel(json::array({Ground(), Piece("prefabs/EnemyBasePair", "Base", 10)}));
    BootAndPlay();
    platform::LogCapture logs;
    WalkIntoTheBase();
    Code::EnemyBase* base = Player().subscribedEnemyBase.get();
    ASSERT_EQ(base->enemies.size(), 2u);
    platform::Ref<Code::Enemy> first(base->enemies[0].get());
    platform::Ref<Code::Enemy> second(base->enemies[1].get());
    ASSERT_EQ(base->GetEnemy(), first.get());

    HoldFor(0.2);
    // A stretch throw would fly straight along the walk; this one turns left towards the target.
    Code::Ball* thrown = Player().CurrentBall();
    ASSERT_NE(thrown, nullptr);
    EXPECT_LT(thrown->rb->velocity().x, -0.3f);
    ASSERT_TRUE(RunUntilThat([&] { return logs.Contains("Dead"); }, 3.0)) << "the ball came down on an enemy";
    EXPECT_TRUE(first->isDead);
    EXPECT_FALSE(second->isDead);
    EXPECT_EQ(second->guards.size(), 1u) << "the other enemy was not touched";
    EXPECT_EQ(base->GetEnemy(), second.get()) << "the next throw aims at the survivor";
    EXPECT_EQ(Player().playerState, Code::PlayerState::Waiting) << "a living enemy still holds the character";
    EXPECT_EQ(Player().subscribedEnemyBase.get(), base);
}

struct AimCase {
    const char* base;
    double hold;
    friend void PrintTo(const AimCase& c, std::ostream* os) { *os << c.base << ", hold " << c.hold << " s"; }
};

class AimedThrow : public EnemyBaseFight, public ::testing::WithParamInterface<AimCase> {};

// Inside a base the throw is aimed for the player: from a tap to a full charge, the ball's first
// touch is the base's first enemy, not the ground in front of it.
TEST_P(AimedThrow, FirstTouchesTheBasesFirstEnemy) {
    UseLevel(json::array({Ground(), Piece(GetParam().base, "Base", 10)}));
    BootAndPlay();
    WalkIntoTheBase();
    platform::Ref<Code::Enemy> target(Player().subscribedEnemyBase->GetEnemy());
    ASSERT_TRUE(target);
    const platform::Vector3 at = target->transform().position();
    const std::size_t guards = target->guards.size();

    const int before = static_cast<int>(records.size());
    HoldFor(GetParam().hold);
    const int thrown = Find({{"kind", "throw"}}, before);
    ASSERT_GE(thrown, 0);
    EXPECT_EQ(records[thrown]["aimed"], true);
    const int number = Count({{"kind", "throw"}});
    ASSERT_TRUE(RunUntilThat([&] { return Find({{"kind", "hit"}, {"ball", number}}, before) >= 0; }, 2.1))
        << "the ball touched something before its collider went";
    const json& hit = records[Find({{"kind", "hit"}, {"ball", number}}, before)];
    EXPECT_EQ(hit["tag"], "Part") << "first touched " << hit["object"];
    EXPECT_NEAR(hit["at"][0].get<float>(), at.x, 0.8f) << "on the first enemy";
    EXPECT_NEAR(hit["at"][2].get<float>(), at.z, 0.8f) << "on the first enemy";
    EXPECT_TRUE(target->isDead || target->guards.size() < guards) << "the hit killed it or knocked off a guard";
}

INSTANTIATE_TEST_SUITE_P(Holds, AimedThrow,
                         ::testing::Values(AimCase{"prefabs/EnemyBaseSingle", 0.05}, AimCase{"prefabs/EnemyBaseSingle", 0.2},
                                           AimCase{"prefabs/EnemyBaseSingle", 0.5}, AimCase{"prefabs/EnemyBaseSingle", 1.0},
                                           AimCase{"prefabs/EnemyBaseSingle", 2.3}, AimCase{"prefabs/EnemyBasePair", 0.05},
                                           AimCase{"prefabs/EnemyBasePair", 2.3}, AimCase{"prefabs/EnemyBaseHelmet", 0.05},
                                           AimCase{"prefabs/EnemyBaseHelmet", 1.0}, AimCase{"prefabs/EnemyBaseHelmet", 2.3}));

}  // namespace
