// Charging and throwing through the real scene with a held thumb: what each balloon costs, where a
// stretch throw goes, and the aimed throw that clears an enemy base.
#include <algorithm>
#include <vector>

#include "PlayRun.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyBase.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"
#include "player/Ball.h"

using testing_support::Ground;
using testing_support::Piece;
using testing_support::PlayRun;
using json = nlohmann::json;

namespace {

class Throwing : public PlayRun {
protected:
    // Where a thrown ball comes down: its position when it first falls to resting height.
    struct Flight {
        platform::Vector3 releasedFrom;  // the character's position at the release
        platform::Vector3 velocity;      // the ball's velocity just after the release
        platform::Vector3 landed;        // where it came down
        bool cameDown = false;
    };

    // Holds for `hold` seconds, lifts, and follows the released ball until it is back down.
    Flight ThrowAndFollow(double hold) {
        Flight f;
        Hold();
        double until = platform::Time::timeAsDouble() + hold;
        Frames(1);
        RunUntil(until);
        platform::Ref<Code::Ball> ball(Player().CurrentBall());
        EXPECT_TRUE(ball) << "the press hung a ball on the rope";
        if (!ball) return f;
        Lift();
        Frames(1);
        f.releasedFrom = Player().transform().position();
        f.velocity = ball->rb->velocity();
        // A ball centre this low is touching the ground (collider radius 0.5).
        bool rose = false;
        RunUntilThat(
            [&] {
                if (!ball) return true;
                float y = ball->transform().position().y;
                if (y > 0.7f) rose = true;
                if (rose && y <= 0.6f && ball->rb->velocity().y < 0) {
                    f.landed = ball->transform().position();
                    f.cameDown = true;
                    return true;
                }
                return false;
            },
            3.0);
        return f;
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

struct StretchCase {
    double hold;
    friend void PrintTo(const StretchCase& c, std::ostream* os) { *os << "hold " << c.hold << " s"; }
};

class StretchThrow : public Throwing, public ::testing::WithParamInterface<StretchCase> {};

// Whatever the hold, the release sends the ball up and forward along the walk, straight ahead.
TEST_P(StretchThrow, SendsTheBallForwardAlongTheWalk) {
    UseLevel(json::array({Ground(200)}));
    BootAndPlay();
    RunFor(0.5);
    Flight f = ThrowAndFollow(GetParam().hold);
    ASSERT_TRUE(f.cameDown) << "the ball came back down within 3 s";
    EXPECT_GT(f.velocity.z, 5);
    EXPECT_GT(f.velocity.y, 0);
    EXPECT_NEAR(f.velocity.x, 0, 0.01);
    EXPECT_NEAR(f.landed.x, 0, 0.05);
    EXPECT_GT(f.landed.z, f.releasedFrom.z + 2) << "lands ahead of the character";
}

INSTANTIATE_TEST_SUITE_P(Holds, StretchThrow,
                         ::testing::Values(StretchCase{0.02}, StretchCase{0.1}, StretchCase{0.3}, StretchCase{0.55}, StretchCase{0.8}));

// Once the ball is full size, holding on stretches the rope further and the throw goes farther.
TEST_F(Throwing, ALongerStretchThrowsFarther) {
    UseLevel(json::array({Ground(200)}));
    std::vector<float> reach;
    for (double hold : {0.55, 0.7, 0.85}) {
        // A fresh attempt for each hold: the same walk, the same ball, only the hold differs.
        app.reset();
        session.reset();
        records.clear();
        Mirel::MirelEvents::gameState = GameState::Boot;
        Mirel::MirelEvents::endGame = false;
        BootAndPlay();
        RunFor(0.5);
        Flight f = ThrowAndFollow(hold);
        ASSERT_TRUE(f.cameDown) << "hold " << hold;
        reach.push_back(f.landed.z - f.releasedFrom.z);
    }
    EXPECT_GT(reach[0], 10);
    EXPECT_GT(reach[1], reach[0] + 2);
    EXPECT_GT(reach[2], reach[1] + 2);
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

}  // namespace
