// The screen flow through the real scene: boot, tap to play, the end screen, next and retry.
#include <fstream>

#include "GameRun.h"
#include "platform/scene/Scene.h"
#include "carrier/Transporter.h"
#include "platform/touch/Touch.h"
#include "ui/InGameUI.h"

using testing_support::GameRun;
using json = nlohmann::json;

namespace {

// Adds a way to end a level at once, so the tests of the end screen need not play one through.
class ScreenFlow : public GameRun {
protected:
    // Ends the level through the in-game display's authored bindings.
    void End(bool won) {
        auto* display = platform::Scene::Active()->FindFirstObjectOfType<Code::InGameUI>();
        // An ASSERT in a helper returns from the helper only; the calling test carries on after
        // it.
        ASSERT_NE(display, nullptr);
        won ? display->Win() : display->Fail();
    }
};

TEST_F(ScreenFlow, ATapLowOnTheMenuBootsAndStartsTheFirstLevel) {
    ASSERT_TRUE(Boot());
    RunUntil(0.5);
    Tap(0.5f, 0.3f);
    RunUntil(1.0);
    // Each search starts one record after the previous find, so the chain proves the order as well
    // as the presence of the records. A miss gives -1 and sends the next search back to index 0,
    // which is why every index is also checked below.
    int boot = Find({{"kind", "event"}, {"name", "BootGame"}});
    int completed = Find({{"kind", "event"}, {"name", "BootGameCompleted"}}, boot + 1);
    int level = Find({{"kind", "level"}, {"levelNo", 0}, {"index", 0}, {"name", "Level1"}}, completed + 1);
    int menu = Find({{"kind", "ui"}, {"object", "LevelText"}, {"text", "LEVEL 1"}}, level + 1);
    int start = Find({{"kind", "event"}, {"name", "StartGame"}}, menu + 1);
    int report = Find({{"kind", "analytics"}, {"report", "started"}, {"level", "LEVEL0000"}}, start + 1);
    EXPECT_GE(boot, 0);
    EXPECT_GT(completed, boot);
    EXPECT_GT(level, completed);
    EXPECT_GT(menu, level);
    EXPECT_GT(start, menu);
    EXPECT_GT(report, start);
    // Compares the whole record, so a missing or an extra key fails too. Starting a level leaves
    // levelNo at 0.
    EXPECT_EQ(SavedRecord(), json::parse(R"({"UserData": {"levelNo": 0, "sound": true, "haptics": true}})"));
}

TEST_F(ScreenFlow, ATapHighOnTheScreenStartsNothing) {
    ASSERT_TRUE(Boot());
    RunUntil(0.5);
    // Same column as the tap that starts play, but at 0.8 of the height instead of 0.3.
    Tap(0.5f, 0.8f);
    RunUntil(2.0);
    EXPECT_EQ(Find({{"kind", "event"}, {"name", "StartGame"}}), -1);
}

// levelNo counts from zero and goes on growing past the last level, while index is the template it
// maps to. The template's name is index + 1 and the menu shows levelNo + 1; the report keeps
// levelNo itself, padded to at least four digits.
struct LevelCase {
    int levelNo;
    int index;
    const char* name;
    const char* menu;
    const char* report;
    friend void PrintTo(const LevelCase& c, std::ostream* os) { *os << "level number " << c.levelNo; }
};

class LevelNumbers : public GameRun, public ::testing::WithParamInterface<LevelCase> {};

// Twenty levels with the loop at the tenth: past the end the levels cycle through 10 to 20.
TEST_P(LevelNumbers, LoadTheTemplateTheLoopGivesAndShowTheNumber) {
    const LevelCase& c = GetParam();
    options.level = c.levelNo;
    ASSERT_TRUE(Boot());
    RunUntil(0.5);
    Tap(0.5f, 0.3f);
    EXPECT_GE(Find({{"kind", "level"}, {"levelNo", c.levelNo}, {"index", c.index}, {"name", c.name}}), 0);
    EXPECT_GE(Find({{"kind", "ui"}, {"object", "LevelText"}, {"text", c.menu}}), 0);
    EXPECT_GE(Find({{"kind", "analytics"}, {"report", "started"}, {"level", c.report}}), 0);
}

// Past the last template the rows fit index = 9 + (levelNo - 1) % 11, for the 11 levels from index
// 9 to 19. So 20 gives 9 + 19 % 11 = 17, 22 gives 19, and 23 wraps to 9. The first number past the
// end thus lands inside the loop, not at its start. The last row is the largest 32-bit int: its
// menu number, 2147483648, no longer fits in one, so the + 1 has to be done in a wider type.
INSTANTIATE_TEST_SUITE_P(Loop, LevelNumbers,
                         ::testing::Values(LevelCase{0, 0, "Level1", "LEVEL 1", "LEVEL0000"},
                                           LevelCase{19, 19, "Level20", "LEVEL 20", "LEVEL0019"},
                                           LevelCase{20, 17, "Level18", "LEVEL 21", "LEVEL0020"},
                                           LevelCase{22, 19, "Level20", "LEVEL 23", "LEVEL0022"},
                                           LevelCase{23, 9, "Level10", "LEVEL 24", "LEVEL0023"},
                                           LevelCase{33, 19, "Level20", "LEVEL 34", "LEVEL0033"},
                                           LevelCase{12345, 11, "Level12", "LEVEL 12346", "LEVEL12345"},
                                           LevelCase{2147483647, 9, "Level10", "LEVEL 2147483648", "LEVEL2147483647"}));

TEST_F(ScreenFlow, AWinOpensTheEndScreenAfterASecondAndNextAdvances) {
    ASSERT_TRUE(Boot());
    RunUntil(0.5);
    Tap(0.5f, 0.3f);
    End(true);
    double endedAt = platform::Time::timeAsDouble();
    // The checks at 0.9 s and 1.2 s bracket the one-second delay with room for whole frames on
    // either side.
    RunUntil(endedAt + 0.9);
    EXPECT_EQ(Find({{"kind", "ui"}, {"object", "EndGameContent"}, {"active", true}}), -1) << "opens only after 1 s";
    RunUntil(endedAt + 1.2);
    EXPECT_GE(Find({{"kind", "ui"}, {"object", "EndGameContent"}, {"active", true}}), 0);
    EXPECT_GE(Find({{"kind", "ui"}, {"object", "LevelCompleteText"}, {"text", "LEVEL 1\nCOMPLETE"}}), 0);
    EXPECT_GE(Find({{"kind", "analytics"}, {"report", "finished"}, {"won", true}, {"level", "LEVEL0000"}}), 0);

    // Searching from here on leaves out the first level's records, so what is found below was
    // caused by the click.
    int clicked = static_cast<int>(records.size());
    ASSERT_TRUE(platform::Application::ClickButton("NextLevelButton"));
    Frames(3);
    EXPECT_GE(Find({{"kind", "event"}, {"name", "NextLevel"}}, clicked), 0);
    EXPECT_GE(Find({{"kind", "level"}, {"levelNo", 1}, {"name", "Level2"}}, clicked), 0) << "the scene reloaded";
    EXPECT_GE(Find({{"kind", "ui"}, {"object", "LevelText"}, {"text", "LEVEL 2"}}, clicked), 0);
    EXPECT_EQ(SavedRecord()["UserData"]["levelNo"], 1);
}

TEST_F(ScreenFlow, RetryAfterALossReplaysTheSameLevel) {
    options.level = 2;
    ASSERT_TRUE(Boot());
    RunUntil(0.5);
    Tap(0.5f, 0.3f);
    End(false);
    RunUntil(platform::Time::timeAsDouble() + 1.1);
    EXPECT_GE(Find({{"kind", "ui"}, {"object", "EndGameContent"}, {"active", true}}), 0);
    // The trace holds a record of the win group being hidden and none of the fail group being
    // hidden, which is how a loss is told from a win here.
    EXPECT_GE(Find({{"kind", "ui"}, {"object", "WinGroup"}, {"active", false}}), 0);
    EXPECT_EQ(Find({{"kind", "ui"}, {"object", "FailGroup"}, {"active", false}}), -1);
    int clicked = static_cast<int>(records.size());
    ASSERT_TRUE(platform::Application::ClickButton("RetryButton"));
    Frames(3);
    EXPECT_GE(Find({{"kind", "event"}, {"name", "RestartGame"}}, clicked), 0);
    EXPECT_GE(Find({{"kind", "level"}, {"levelNo", 2}, {"name", "Level3"}}, clicked), 0);
    // Unlike a win, a loss leaves the saved number where it was.
    EXPECT_EQ(SavedRecord()["UserData"]["levelNo"], 2);
}

// A player hammering the end screen's button: the first click reloads, the ones that follow land
// on the new level's menu while it fades in, and must neither skip it nor start play.
TEST_F(ScreenFlow, FastClicksOnNextOrRetryStopAtTheNewMenu) {
    // Both buttons are tried in one test, each on its own boot, so the trace is emptied at the
    // start of a pass and the game released at its end.
    for (bool won : {true, false}) {
        SCOPED_TRACE(won ? "next" : "retry");
        records.clear();
        ASSERT_TRUE(Boot());
        RunUntil(0.5);
        Tap(0.5f, 0.3f);
        End(won);
        RunUntil(platform::Time::timeAsDouble() + 1.3);  // the end screen is open
        const int clicked = static_cast<int>(records.size());
        const platform::Vector2 screen = platform::Touch::ScreenSize();
        for (int i = 0; i < 3; ++i) {  // a triple click on the button, 0.1 s apart
            // Raw touches at a fixed point, not ClickButton, so that the second and third land on
            // whatever is there after the reload. That point is low on the screen, about where a
            // tap on the menu starts play.
            platform::Touch::Press(0, {0.5f * screen.x, 0.27f * screen.y});
            Frames(3);
            platform::Touch::Release(0);
            Frames(3);
        }
        Frames(30);
        // Counted over the whole pass: the two later clicks must not raise the event again.
        EXPECT_EQ(Count({{"kind", "event"}, {"name", won ? "NextLevel" : "RestartGame"}}), 1);
        EXPECT_EQ(Find({{"kind", "event"}, {"name", "StartGame"}}, clicked), -1) << "play did not start";
        EXPECT_GE(Find({{"kind", "ui"}, {"object", "MainMenuPanel"}, {"active", true}}, clicked), 0);
        // The inner search finds where the new menu was shown, and the outer one looks for a hide
        // after that point. The old menu's hide, from before the clicks, does not count.
        EXPECT_EQ(Find({{"kind", "ui"}, {"object", "MainMenuPanel"}, {"active", false}},
                       Find({{"kind", "ui"}, {"object", "MainMenuPanel"}, {"active", true}}, clicked)),
                  -1)
            << "the new menu stays up";
        EXPECT_EQ(Code::Transporter::Instance()->currenBalls.size(), 5u) << "no balloon spent";

        // The menu ignores clicks only for a while: after the 30 frames above, an ordinary tap
        // works.
        const int tapped = static_cast<int>(records.size());
        Tap(0.5f, 0.3f);
        EXPECT_GE(Find({{"kind", "event"}, {"name", "StartGame"}}, tapped), 0) << "a tap on the menu starts play";
        app.reset();
        session.reset();
    }
}

TEST_F(ScreenFlow, NextAndRetryBeforeTheEndDoNothing) {
    ASSERT_TRUE(Boot());
    RunUntil(0.5);
    Tap(0.5f, 0.3f);
    // Raised directly as events, since the end screen with its buttons is not open during play.
    Mirel::MirelEvents::NextLevel(Mirel::DataContainer());
    Mirel::MirelEvents::RestartGame(Mirel::DataContainer());
    // Taken after both events are raised, so a BootGame found from here on could only come from a
    // reload in the frames that follow.
    int raised = static_cast<int>(records.size());
    Frames(3);
    EXPECT_EQ(Find({{"kind", "event"}, {"name", "BootGame"}}, raised), -1) << "no reload during play";
    EXPECT_EQ(SavedRecord()["UserData"]["levelNo"], 0);
}

struct DamagedSave {
    const char* name;
    std::string text;
    int frames;  // 0: the run ends before its first frame, as with --frames 0
    friend void PrintTo(const DamagedSave& d, std::ostream* os) { *os << d.name; }
};
class DamagedSaveRun : public ScreenFlow, public ::testing::WithParamInterface<DamagedSave> {};

// The file has to be in place before Boot. The run must end up on level 0 with the damaged text
// kept under another name and a good record in save.json.
TEST_P(DamagedSaveRun, IsMovedAsideAndTheGameStartsFromTheFirstLevel) {
    std::filesystem::create_directories(options.saveDir);
    std::ofstream(std::filesystem::path(options.saveDir) / "save.json") << GetParam().text;
    expectComplaints = true;
    ASSERT_TRUE(Boot());
    Frames(GetParam().frames);
    EXPECT_GE(Find({{"kind", "log"}, {"level", "warning"}}), 0) << "the damage is reported";
    app->Stop();  // the closing summary reads the record too
    // With 0 frames no level record is expected, so the summary alone shows which level the run
    // had.
    if (GetParam().frames > 0) {
        EXPECT_GE(Find({{"kind", "level"}, {"levelNo", 0}}), 0);
    }
    EXPECT_GE(Find({{"kind", "summary"}, {"levelNo", 0}}), 0);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(options.saveDir) / "save.json.damaged"));
    EXPECT_EQ(SavedRecord()["UserData"]["levelNo"], 0);
}

// The cases fail in different ways. The cut-off text is not JSON at all; -4 parses but is no level
// number; 1e400 and -9e999 are beyond the range of a double. The deep one is well-formed, with
// 60000 brackets opened and closed and a usable levelNo of 1, so expecting level 0 shows that the
// file was rejected as a whole.
INSTANTIATE_TEST_SUITE_P(
    Saves, DamagedSaveRun,
    ::testing::Values(DamagedSave{"cut_short", "{\"UserData\": {\"levelNo\": ", 2},
                      DamagedSave{"negative_level_no_frame", R"({"UserData": {"levelNo": -4}})", 0},
                      DamagedSave{"number_too_large", R"({"UserData": {"levelNo": 1e400}})", 2},
                      DamagedSave{"number_too_large_no_frame", R"({"UserData": {"levelNo": -9e999}})", 0},
                      DamagedSave{"nested_too_deep", "{\"UserData\": {\"levelNo\": 1}, \"x\": " +
                                                         std::string(60000, '[') + std::string(60000, ']') + "}", 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenFlow, AnUnwritableSaveFolderIsReportedAndPlayGoesOn) {
    std::ofstream(work / "file") << "x";
    // The parent of the save folder is a regular file, so the folder cannot be created whatever
    // rights the test runs with.
    options.saveDir = (work / "file" / "save").string();
    expectComplaints = true;
    ASSERT_TRUE(Boot());
    RunUntil(0.5);
    Tap(0.5f, 0.3f);
    EXPECT_GE(Find({{"kind", "log"}, {"level", "error"}}), 0) << "the folder is reported";
    EXPECT_GE(Find({{"kind", "event"}, {"name", "StartGame"}}), 0);
}

}  // namespace
