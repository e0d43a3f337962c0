// What the level does to an idle player walking the real scene: an obstacle in the way and an
// enemy ball thrown from a base each knock carried balls off.

#include "PlayRun.h"
#include "enemies/Obstacle.h"
#include "platform/scene/Scene.h"

using testing_support::Ground;
using testing_support::Piece;
using testing_support::PlayRun;
using json = nlohmann::json;

namespace {

class Hazards : public PlayRun {};

TEST_F(Hazards, WalkingIntoAnObstacleCostsThreeBallsAndHalfASecond) {
    UseLevel(json::array({Ground(), Piece("prefabs/Obstacle", "Obstacle", 12)}));
    BootAndPlay();
    auto* obstacle = platform::Scene::Active()->FindFirstObjectOfType<Code::Obstacle>();
    ASSERT_NE(obstacle, nullptr);
    ASSERT_TRUE(RunUntilThat([&] { return Carried() < 5; }, 4.0)) << "walked into the obstacle";
    const double hitAt = platform::Time::timeAsDouble();
    EXPECT_EQ(Carried(), 2);
    EXPECT_EQ(Player().playerState, Code::PlayerState::Waiting);
    EXPECT_FALSE(obstacle->normalGo->activeSelf()) << "the obstacle broke";
    EXPECT_TRUE(obstacle->breakedGo->activeSelf());
    EXPECT_LT(PlayerZ(), 12) << "stopped at the obstacle, not past it";

    // Stands where it is, then walks on half a second after the hit.
    const float stoodAt = PlayerZ();
    ASSERT_TRUE(RunUntilThat([&] { return Player().playerState == Code::PlayerState::Walking; }, 1.0));
    EXPECT_NEAR(platform::Time::timeAsDouble() - hitAt, 0.5, 0.05);
    EXPECT_NEAR(PlayerZ(), stoodAt, 0.1);
    RunFor(1.0);
    EXPECT_GT(PlayerZ(), stoodAt + 4);
    EXPECT_EQ(Carried(), 2) << "the broken pieces cost nothing more";
    EXPECT_EQ(LastText("BallCountText"), "2");
    EXPECT_EQ(EndIndex(), -1);
}

TEST_F(Hazards, EnemyBallsKnockThreeBallsOffThenTakeTheLevel) {
    UseLevel(json::array({Ground(), Piece("prefabs/EnemyBaseSingle", "Base", 10)}));
    BootAndPlay();
    ASSERT_TRUE(RunUntilThat([&] { return bool(Player().subscribedEnemyBase); }, 5.0));

    // No throw of ours: the enemy keeps throwing at the character's head.
    ASSERT_TRUE(RunUntilThat([&] { return Carried() < 5; }, 6.0)) << "an enemy ball arrived";
    EXPECT_EQ(Carried(), 2);
    EXPECT_EQ(EndIndex(), -1);
    EXPECT_TRUE(Player().gameObject().activeSelf());
    EXPECT_EQ(LastText("BallCountText"), "2");

    // The next hit asks for three of the two left: all go, and the level with them.
    ASSERT_TRUE(RunUntilThat([&] { return EndIndex() >= 0; }, 6.0)) << "a second enemy ball arrived";
    EXPECT_EQ(records[EndIndex()]["state"], false);
    EXPECT_EQ(Carried(), 0);
    EXPECT_FALSE(Player().gameObject().activeSelf()) << "a lost level hides the character";
    EXPECT_GE(Find({{"kind", "analytics"}, {"report", "finished"}, {"won", false}}, EndIndex()), 0);
}

}  // namespace
