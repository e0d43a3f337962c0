// What the real scene shows a player in play: the first level's hand hint, the level progress
// bar, and on the end screen why a level was lost.
#include "GameRun.h"
#include "carrier/Transporter.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Scene.h"
#include "player/PlayerController.h"
#include "platform/ui/Text.h"
#include "ui/InGameUI.h"
#include "ui/LevelProgressBar.h"

using testing_support::GameRun;

namespace {

class PlayGuides : public GameRun {
protected:
    // Boots at `level`, taps to play and lets the character walk for a moment.
    void StartAt(int level) {
        options.level = level;
        ASSERT_TRUE(Boot());
        RunUntil(0.5);
        startZ = Code::PlayerController::Instance()->transform().position().z;  // it waits for the tap
        Tap(0.5f, 0.3f);
        RunUntil(1.0);
    }
    float startZ = 0;
    // The last record of the hint panel being shown or hidden; -1 for neither.
    int HintShown(bool shown, int from = 0) const {
        return Find({{"kind", "ui"}, {"object", "HandHintPanel"}, {"active", shown}}, from);
    }
    std::string FailHeadline() const {
        for (platform::Text* t : platform::Scene::Active()->FindObjectsOfType<platform::Text>())
            if (t->gameObject().name == "FailText") return t->text();
        return "no FailText";
    }
    void Throw(double hold) {
        platform::Vector2 s = platform::Touch::ScreenSize();
        platform::Touch::Press(0, {0.5f * s.x, 0.25f * s.y});
        RunUntil(platform::Time::timeAsDouble() + hold);
        platform::Touch::Release(0);
        Frames(2);
    }
};

TEST_F(PlayGuides, TheFirstLevelShowsHoldAndReleaseUntilTheFirstThrow) {
    StartAt(0);
    int shown = HintShown(true);
    ASSERT_GE(shown, 0);
    RunUntil(3.5);  // more than one hold-and-release
    int release = Find({{"kind", "ui"}, {"object", "Label"}, {"text", "RELEASE"}}, shown);
    int holdAgain = Find({{"kind", "ui"}, {"object", "Label"}, {"text", "HOLD"}}, release);
    EXPECT_GE(release, 0);
    EXPECT_GT(holdAgain, release);
    EXPECT_EQ(HintShown(false, shown), -1) << "the hint went before any throw";
    Throw(0.2);
    EXPECT_GT(HintShown(false, shown), holdAgain);
}

TEST_F(PlayGuides, LaterLevelsShowNoHint) {
    StartAt(1);
    RunUntil(3);
    EXPECT_EQ(HintShown(true), -1);
}

TEST_F(PlayGuides, TheProgressBarFollowsTheWalkToTheFinish) {
    StartAt(2);
    auto* bar = platform::Scene::Active()->FindFirstObjectOfType<Code::LevelProgressBar>();
    ASSERT_NE(bar, nullptr);
    EXPECT_GE(Find({{"kind", "ui"}, {"object", "LevelProgressPanel"}, {"active", true}}), 0);
    // This level's number and the next one's at the ends of the bar.
    EXPECT_GE(Find({{"kind", "ui"}, {"object", "Number"}, {"text", "3"}}), 0);
    EXPECT_GE(Find({{"kind", "ui"}, {"object", "Number"}, {"text", "4"}}), 0);
    float early = bar->progress();
    RunUntil(3);
    float z = Code::PlayerController::Instance()->transform().position().z;
    ASSERT_GT(z, startZ + 1);
    EXPECT_GT(bar->progress(), early);
    EXPECT_LT(bar->progress(), 1);
    // Progress is the share of the way from the start of play to the finish line.
    float finish = 0;
    for (platform::Collider* c : platform::Scene::Active()->FindObjectsOfType<platform::Collider>())
        if (c->gameObject().CompareTag("Finish")) finish = c->transform().position().z;
    EXPECT_NEAR(bar->progress(), (z - startZ) / (finish - startZ), 0.01);
}

TEST_F(PlayGuides, TheEndScreenSaysWhyTheLevelWasLost) {
    struct Case {
        const char* what;
        bool spendAll;
        Code::LossCause by;
        const char* says;
    };
    const Case cases[] = {
        {"enemy balls take the last", false, Code::LossCause::EnemyBalls, "HIT BY\nENEMY BALLS"},
        {"a wall takes the last", false, Code::LossCause::Obstacle, "CRASHED INTO\nA WALL"},
        {"every balloon was thrown", true, Code::LossCause::EnemyBalls, "OUT OF\nBALLOONS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        records.clear();
        StartAt(1);
        Code::Transporter* carrier = Code::Transporter::Instance();
        if (c.spendAll)
            while (carrier->SpendBall()) {
            }
        carrier->LoseBall(static_cast<int>(carrier->currenBalls.size()) + 1, c.by);
        RunUntil(platform::Time::timeAsDouble() + 1.5);
        EXPECT_EQ(FailHeadline(), c.says);
        EXPECT_GE(Find({{"kind", "ui"}, {"object", "EndGameContent"}, {"active", true}}), 0);
    }
}

TEST_F(PlayGuides, ALossRaisedByLevelContentGetsThePlainHeadline) {
    StartAt(1);
    platform::Scene::Active()->FindFirstObjectOfType<Code::InGameUI>()->Fail();
    RunUntil(platform::Time::timeAsDouble() + 1.5);
    EXPECT_GE(Find({{"kind", "ui"}, {"object", "EndGameContent"}, {"active", true}}), 0);
    EXPECT_EQ(FailHeadline(), "LEVEL\nFAILED");
}

}  // namespace
