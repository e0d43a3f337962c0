/*
 * Checks the controller that turns game events into phase changes, progress reports, level
 * advancement and scene reloads. Two phases are involved: the one on the event bus and the one in
 * the shared asset, and they can differ. Tests raise events on the bus or through the controller's
 * own methods, then read the asset, the saved level number, the reports and the reload request. A
 * table covers the combinations of starting phase and event.
 */
#include <gtest/gtest.h>

#include "framework/GameController.h"
#include "platform/core/Time.h"
#include "tests/framework/GameTestScene.h"

using Mirel::DataContainer;
using Mirel::GameController;
using Mirel::MirelEvents;

namespace {

// Numbers are padded with zeros to four digits but never cut, so 12 becomes 0012 and 12345 stays
// whole. The last case is the largest 32-bit signed integer.
TEST(LevelName, IsLevelWithAtLeastFourDigits) {
    EXPECT_EQ(GameController::LevelName(0), "LEVEL0000");
    EXPECT_EQ(GameController::LevelName(12), "LEVEL0012");
    EXPECT_EQ(GameController::LevelName(999), "LEVEL0999");
    EXPECT_EQ(GameController::LevelName(1234), "LEVEL1234");
    EXPECT_EQ(GameController::LevelName(12345), "LEVEL12345");
    EXPECT_EQ(GameController::LevelName(2147483647), "LEVEL2147483647");
}

class Controller : public bt_test::GameTestScene {
protected:
    void SetUp() override {
        GameTestScene::SetUp();
        // Saved before any controller exists; reports are therefore expected to name LEVEL0012,
        // and a successful advance gives 13.
        SaveLevelNo(12);
    }
    GameController* AddController() { return scene.CreateObject("GameController")->AddComponent<GameController>(); }
};

TEST_F(Controller, CreationSetsTheOneFrameRateTargetAndResetsTheAssetPhase) {
    Data().SetGameState(GameState::Win);  // left by the previous level
    // Starts from a different rate, so that the 60 below must come from the controller.
    platform::Time::setTargetFrameRate(140);
    AddController();
    EXPECT_EQ(platform::Time::targetFrameRate(), 60);
    EXPECT_EQ(Data().GameState(), GameState::Boot);
}

// Ending a game is split in two because the result travels in the event's data rather than in the
// event itself.
enum class Ev { Start, EndWon, EndLost, Next, Restart };

// One row of the table: the asset's phase before, the event raised, and everything that should be
// seen afterwards.
struct PhaseCase {
    const char* name;
    GameState from;
    Ev event;
    GameState to;
    const char* report;  // "started", "finished", or "" for none
    int levelNoAfter;
    bool reload;
};
// Makes a failing case show its name instead of raw bytes.
void PrintTo(const PhaseCase& c, std::ostream* os) { *os << c.name; }


class ControllerPhase : public Controller, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(ControllerPhase, FollowsTheTable) {
    const PhaseCase& c = GetParam();
    // Must come before the phase is set, because creating a controller puts the asset back to
    // Boot.
    AddController();
    Data().SetGameState(c.from);
    switch (c.event) {
        case Ev::Start: MirelEvents::StartGame(DataContainer()); break;
        case Ev::EndWon: MirelEvents::EndGame(DataContainer().Add(Mirel::kStateKey, true)); break;
        case Ev::EndLost: MirelEvents::EndGame(DataContainer().Add(Mirel::kStateKey, false)); break;
        case Ev::Next: MirelEvents::NextLevel(DataContainer()); break;
        case Ev::Restart: MirelEvents::RestartGame(DataContainer()); break;
    }
    EXPECT_EQ(Data().GameState(), c.to);
    EXPECT_EQ(SavedLevelNo(), c.levelNoAfter);
    EXPECT_EQ(scene.TakeReloadRequest(), c.reload);
    if (std::string(c.report).empty()) {
        // Next and Restart must stay silent, so even a single report is a failure.
        EXPECT_TRUE(reports.empty());
        return;
    }
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["report"], c.report);
    // Winning doesn't advance the level by itself, so the report still carries 12.
    EXPECT_EQ(reports[0]["level"], "LEVEL0012") << "the level just played";
    if (c.event == Ev::EndWon || c.event == Ev::EndLost) {
        EXPECT_EQ(reports[0]["won"], c.event == Ev::EndWon);
        EXPECT_EQ(reports[0]["score"], 0);
        EXPECT_TRUE(reports[0]["params"].empty());
    }
}

using GS = GameState;
// Start moves the phase from Boot alone and End from Game alone, yet both report in every phase
// listed. Next and Restart act just in Win and Fail: both ask for a reload, and Next also raises
// the level from 12 to 13. They leave the phase as it is.
INSTANTIATE_TEST_SUITE_P(
    Table, ControllerPhase,
    ::testing::Values(PhaseCase{"BootStart", GS::Boot, Ev::Start, GS::Game, "started", 12, false},
                      PhaseCase{"GameStart", GS::Game, Ev::Start, GS::Game, "started", 12, false},
                      PhaseCase{"WinStart", GS::Win, Ev::Start, GS::Win, "started", 12, false},
                      PhaseCase{"GameEndWon", GS::Game, Ev::EndWon, GS::Win, "finished", 12, false},
                      PhaseCase{"GameEndLost", GS::Game, Ev::EndLost, GS::Fail, "finished", 12, false},
                      PhaseCase{"BootEnd", GS::Boot, Ev::EndWon, GS::Boot, "finished", 12, false},
                      PhaseCase{"FailEnd", GS::Fail, Ev::EndWon, GS::Fail, "finished", 12, false},
                      PhaseCase{"WinNext", GS::Win, Ev::Next, GS::Win, "", 13, true},
                      PhaseCase{"FailNext", GS::Fail, Ev::Next, GS::Fail, "", 13, true},
                      PhaseCase{"WinRestart", GS::Win, Ev::Restart, GS::Win, "", 12, true},
                      PhaseCase{"FailRestart", GS::Fail, Ev::Restart, GS::Fail, "", 12, true},
                      PhaseCase{"BootNext", GS::Boot, Ev::Next, GS::Boot, "", 12, false},
                      PhaseCase{"GameNext", GS::Game, Ev::Next, GS::Game, "", 12, false},
                      PhaseCase{"BootRestart", GS::Boot, Ev::Restart, GS::Boot, "", 12, false},
                      PhaseCase{"GameRestart", GS::Game, Ev::Restart, GS::Game, "", 12, false}),
    [](const ::testing::TestParamInfo<PhaseCase>& i) { return std::string(i.param.name); });

TEST_F(Controller, EndBeforePlayMovesOnlyTheBusAndTheEndScreenButtonsAreIgnored) {
    AddController();
    MirelEvents::EndGame(DataContainer().Add(Mirel::kStateKey, true));
    // The bus accepts the end although no game was started, while the asset's phase stays put.
    // Next and Restart are then ignored, so the controller must judge them by the asset and not by
    // the bus.
    EXPECT_EQ(MirelEvents::gameState, GameState::Win);
    EXPECT_EQ(Data().GameState(), GameState::Boot);
    MirelEvents::NextLevel(DataContainer());
    MirelEvents::RestartGame(DataContainer());
    EXPECT_EQ(SavedLevelNo(), 12);
    EXPECT_FALSE(scene.TakeReloadRequest());
}

TEST_F(Controller, StartTwiceReportsTwiceAndMovesThePhaseOnce) {
    AddController();
    MirelEvents::StartGame(DataContainer());
    MirelEvents::EndGame(DataContainer().Add(Mirel::kStateKey, false));
    MirelEvents::StartGame(DataContainer());
    // The first start moves Boot to Game and the loss moves Game to Fail; the second start finds
    // Fail and leaves it.
    EXPECT_EQ(Data().GameState(), GameState::Fail);
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0]["report"], "started");
    EXPECT_EQ(reports[1]["report"], "finished");
    EXPECT_EQ(reports[2]["report"], "started");
}

TEST_F(Controller, PublicRaisersGoThroughTheBus) {
    GameController* controller = AddController();
    controller->StartGame();
    // Seeing the bus phase change proves that the method raised the event instead of updating the
    // asset directly.
    EXPECT_EQ(MirelEvents::gameState, GameState::Game);
    controller->EndGame(false);
    EXPECT_EQ(MirelEvents::gameState, GameState::Fail);
    EXPECT_EQ(Data().GameState(), GameState::Fail);
}

TEST_F(Controller, StopsListeningWhenInactive) {
    GameController* controller = AddController();
    // Deactivating must end the subscription; otherwise the start below would be reported and
    // would move the phase to Game.
    controller->gameObject().SetActive(false);
    MirelEvents::StartGame(DataContainer());
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(Data().GameState(), GameState::Boot);
}

}  // namespace
