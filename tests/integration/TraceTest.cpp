// The trace records of the throw, read from a real headless run: one "throw" record per release,
// one "hit" record for the first thing each thrown ball touches, and a "player" record on every
// change of the character's state.
#include <vector>

#include "PlayRun.h"
#include "platform/physics/Rigidbody.h"
#include "player/Ball.h"

using testing_support::Ground;
using testing_support::Piece;
using testing_support::PlayRun;
using json = nlohmann::json;

namespace {

class TraceRecords : public PlayRun {
protected:
    std::vector<json> OfKind(const char* kind) const {
        std::vector<json> out;
        for (const json& r : records)
            if (r["kind"] == kind) out.push_back(r);
        return out;
    }
};

TEST_F(TraceRecords, EachThrowIsNumberedAndItsFirstTouchNamed) {
    UseLevel(json::array({Ground(200)}));
    BootAndPlay();
    RunFor(0.5);
    std::vector<platform::Vector3> released;
    for (double hold : {0.5, 1.0}) {
        Hold();
        RunFor(hold);
        Code::Ball* ball = Player().CurrentBall();
        ASSERT_NE(ball, nullptr);
        Lift();
        Frames(1);
        released.push_back(ball->transform().position());
        const json t = OfKind("throw").back();
        EXPECT_NEAR(t["hold"].get<double>(), hold, 1.5 / 60) << "the seconds the finger was down";
        EXPECT_EQ(t["aimed"], false);
        const platform::Vector3 v = ball->rb->velocity();
        EXPECT_NEAR(t["velocity"][2].get<float>(), v.z, 0.5f) << "the ball's velocity right after the throw";
        EXPECT_GT(t["stretch"].get<float>(), 1) << "the ball hangs well away from the character's feet";
        RunFor(2.2);  // down, and its collider gone
    }
    const std::vector<json> throws = OfKind("throw"), hits = OfKind("hit");
    ASSERT_EQ(throws.size(), 2u);
    ASSERT_EQ(hits.size(), 2u) << "one first touch per thrown ball; the hanging ball touches nothing";
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(testing::Message() << "throw " << i + 1);
        EXPECT_EQ(hits[i]["ball"], i + 1);
        EXPECT_EQ(hits[i]["tag"], "Ground");
        EXPECT_EQ(hits[i]["object"], "Ground");
        EXPECT_GT(hits[i]["at"][2].get<float>(), throws[i]["from"][2].get<float>() + 2) << "came down ahead";
        EXPECT_NEAR(hits[i]["at"][1].get<float>(), 0, 0.1f) << "on the ground's top face";
    }
}

TEST_F(TraceRecords, EveryChangeOfThePlayersStateIsRecordedOnce) {
    // An obstacle holds the character for half a second; a base holds it until its enemy dies.
    UseLevel(json::array({Ground(), Piece("prefabs/Obstacle", "Obstacle", 12), Piece("prefabs/EnemyBaseSingle", "Base", 25)}));
    BootAndPlay();
    ASSERT_TRUE(RunUntilThat([&] { return bool(Player().subscribedEnemyBase); }, 8.0)) << "reached the base";
    HoldFor(0.05);
    ASSERT_TRUE(RunUntilThat([&] { return !Player().subscribedEnemyBase; }, 3.0)) << "the aimed ball killed the enemy";
    Frames(1);

    std::vector<std::string> states;
    std::vector<double> times;
    for (const json& r : OfKind("player")) {
        states.push_back(r["state"]);
        times.push_back(r["t"]);
    }
    EXPECT_EQ(states, (std::vector<std::string>{"Walking", "Waiting", "Walking", "Waiting", "Walking"}));
    ASSERT_GE(times.size(), 3u);
    EXPECT_NEAR(times[2] - times[1], 0.5, 0.05) << "the obstacle's half second";
}

}  // namespace
