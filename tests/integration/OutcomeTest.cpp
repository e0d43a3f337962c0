// How a level ends when it is played through the real scene, and what next and retry do after a
// played ending: the finish wins, running out of carried balls loses.
#include <cstdio>
#include <functional>

#include "PlayRun.h"

using testing_support::Ground;
using testing_support::Piece;
using testing_support::PlayRun;
using json = nlohmann::json;

namespace {

struct Ending {
    const char* name;
    std::function<json()> level;
    bool won;
    int ballsLeft;
    friend void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }
};

const Ending kFinish{"finish_ahead", [] { return json::array({Ground(), Piece("prefabs/Finish", "Finish", 15)}); },
                     true, 5};
const Ending kTwoObstacles{"two_obstacles",
                           [] {
                               return json::array({Ground(), Piece("prefabs/Obstacle", "Obstacle1", 10),
                                                   Piece("prefabs/Obstacle", "Obstacle2", 20),
                                                   Piece("prefabs/Finish", "Finish", 40)});
                           },
                           false, 0};
const Ending kEnemyBase{"enemy_base",
                        [] {
                            return json::array({Ground(), Piece("prefabs/EnemyBaseSingle", "Base", 10),
                                                Piece("prefabs/Finish", "Finish", 40)});
                        },
                        false, 0};

class Endings : public PlayRun, public ::testing::WithParamInterface<Ending> {};

TEST_P(Endings, AnIdleWalkEndsTheLevelOnceWithItsOutcome) {
    const Ending& e = GetParam();
    UseLevel(e.level());
    BootAndPlay();
    ASSERT_TRUE(RunUntilThat([&] { return EndIndex() >= 0; }, 20.0)) << "the level ended";
    int end = EndIndex();
    EXPECT_EQ(records[end]["state"], e.won);
    EXPECT_GE(Find({{"kind", "analytics"}, {"report", "finished"}, {"won", e.won}, {"level", "LEVEL0000"}}, end), 0);
    EXPECT_EQ(Carried(), e.ballsLeft);
    EXPECT_EQ(Player().gameObject().activeSelf(), e.won) << "a loss hides the character, a win leaves it standing";
    EXPECT_EQ(Player().playerState, Code::PlayerState::Waiting);

    // The character stays put, and nothing ends the level a second time.
    const float endedAt = PlayerZ();
    RunFor(0.9);
    EXPECT_NEAR(PlayerZ(), endedAt, 0.1);
    EXPECT_EQ(EndIndex(end + 1), -1);
    EXPECT_EQ(Count({{"kind", "analytics"}, {"report", "finished"}}), 1);

    app->Stop();
    int summary = Find({{"kind", "summary"}});
    ASSERT_GE(summary, 0);
    EXPECT_EQ(records[summary]["outcome"], e.won ? "win" : "fail");
    EXPECT_EQ(records[summary]["balls"], e.ballsLeft);
    EXPECT_EQ(records[summary]["levelNo"], 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, Endings, ::testing::Values(kFinish, kTwoObstacles, kEnemyBase),
                         [](const auto& info) { return std::string(info.param.name); });

struct Choice {
    const char* name;
    Ending ending;
    const char* button;  // the end screen's button for this outcome
    int levelNo;         // saved and loaded after the choice
    const char* templateName;
    const char* menu;
    friend void PrintTo(const Choice& c, std::ostream* os) { *os << c.name; }
};

class Choices : public PlayRun, public ::testing::WithParamInterface<Choice> {};

// The end screen's button after a played ending reloads the scene into a fresh attempt.
TEST_P(Choices, TheEndScreenButtonReloadsAFreshAttempt) {
    const Choice& c = GetParam();
    UseLevel(c.ending.level());
    BootAndPlay();
    ASSERT_TRUE(RunUntilThat([&] { return EndIndex() >= 0; }, 20.0));
    const double endedAt = platform::Time::timeAsDouble();
    RunUntil(endedAt + 0.9);
    EXPECT_FALSE(platform::Application::ClickButton(c.button)) << "the end screen is not open yet";
    RunUntil(endedAt + 1.1);
    int clicked = static_cast<int>(records.size());
    ASSERT_TRUE(platform::Application::ClickButton(c.button));
    Frames(2);

    int level = Find({{"kind", "level"}, {"levelNo", c.levelNo}, {"name", c.templateName}}, clicked);
    EXPECT_GE(level, 0) << "the scene reloaded with the chosen level";
    EXPECT_GE(Find({{"kind", "ui"}, {"object", "LevelText"}, {"text", c.menu}}, clicked), 0);
    EXPECT_EQ(SavedRecord()["UserData"]["levelNo"], c.levelNo);

    // Everything the ending changed is back: the character stands at the start with five balls.
    RunFor(0.3);
    EXPECT_TRUE(Player().gameObject().activeSelf());
    EXPECT_NEAR(PlayerZ(), 0, 0.1);
    EXPECT_EQ(Carried(), 5);
    EXPECT_EQ(Player().playerState, Code::PlayerState::Waiting);

    // And it plays again: a tap on the menu, once it has faded in, starts the walk and reports
    // the start of the chosen level.
    RunFor(0.2);
    int tapped = static_cast<int>(records.size());
    Tap(0.5f, 0.25f);
    EXPECT_GE(Find({{"kind", "event"}, {"name", "StartGame"}}, tapped), 0);
    char report[16];
    std::snprintf(report, sizeof report, "LEVEL%04d", c.levelNo);
    EXPECT_GE(Find({{"kind", "analytics"}, {"report", "started"}, {"level", report}}, tapped), 0);
    RunFor(0.5);
    EXPECT_GT(PlayerZ(), 1);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, Choices,
                         ::testing::Values(Choice{"next_after_win", kFinish, "NextLevelButton", 1, "Level2", "LEVEL 2"},
                                           Choice{"retry_after_loss", kTwoObstacles, "RetryButton", 0, "Level1", "LEVEL 1"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The controller takes either choice after either outcome, whichever button the screen shows.
struct BusChoice {
    const char* name;
    Ending ending;
    bool next;
    int levelNo;
    const char* templateName;
    friend void PrintTo(const BusChoice& c, std::ostream* os) { *os << c.name; }
};

class OtherChoices : public PlayRun, public ::testing::WithParamInterface<BusChoice> {};

TEST_P(OtherChoices, ReloadWithTheLevelTheChoiceGives) {
    const BusChoice& c = GetParam();
    UseLevel(c.ending.level());
    BootAndPlay();
    ASSERT_TRUE(RunUntilThat([&] { return EndIndex() >= 0; }, 20.0));
    RunFor(1.1);
    int raised = static_cast<int>(records.size());
    c.next ? Mirel::MirelEvents::NextLevel(Mirel::DataContainer()) : Mirel::MirelEvents::RestartGame(Mirel::DataContainer());
    Frames(2);
    EXPECT_GE(Find({{"kind", "level"}, {"levelNo", c.levelNo}, {"name", c.templateName}}, raised), 0);
    EXPECT_EQ(SavedRecord()["UserData"]["levelNo"], c.levelNo);
    RunFor(0.3);
    EXPECT_EQ(Carried(), 5);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, OtherChoices,
                         ::testing::Values(BusChoice{"retry_after_win", kFinish, false, 0, "Level1"},
                                           BusChoice{"next_after_loss", kEnemyBase, true, 1, "Level2"}),
                         [](const auto& info) { return std::string(info.param.name); });

class RealFirstLevel : public PlayRun {};

// The real first level, untouched, with nothing but the tap to start: the obstacle and the enemy
// take the carried balls and the level is lost before the finish.
TEST_F(RealFirstLevel, AnIdleRunEndsLost) {
    BootAndPlay();
    ASSERT_TRUE(RunUntilThat([&] { return EndIndex() >= 0; }, 60.0)) << "the level ended";
    EXPECT_EQ(records[EndIndex()]["state"], false);
    EXPECT_EQ(Find({{"kind", "event"}, {"name", "EndGame"}, {"state", true}}), -1);
    EXPECT_EQ(Carried(), 0);
    EXPECT_LT(PlayerZ(), 70) << "never reached the finish";
    app->Stop();
    EXPECT_GE(Find({{"kind", "summary"}, {"outcome", "fail"}, {"balls", 0}}), 0);
}

}  // namespace
