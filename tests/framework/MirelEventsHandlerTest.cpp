/*
 * Checks which bus events a MirelEventsHandler passes on to its own event lists. The fixture's
 * bridges add to shared counters, and the tests raise events on MirelEvents or end the game
 * through MirelEventsTrigger. An end is passed on only when its outcome equals the bridge's
 * endGameState, and only the first end of a level gets through.
 */
#include <gtest/gtest.h>

#include "framework/MirelEventsHandler.h"
#include "framework/MirelEventsTrigger.h"
#include "tests/framework/GameTestScene.h"

using Code::Utils::MirelEventsHandler;
using Mirel::DataContainer;
using Mirel::MirelEvents;

namespace {

class Bridge : public bt_test::GameTestScene {
protected:
    // A bridge whose three lists count their invocations.
    MirelEventsHandler* AddBridge(bool endGameState) {
        auto* h = scene.CreateObject("Bridge")->AddComponent<MirelEventsHandler>();
        h->endGameState = endGameState;
        // The listeners capture the fixture; TearDown clears the scene while the fixture still
        // exists, so the bridge does not outlive them.
        h->OnStartGame.AddListener(this, [this] { ++started; });
        h->OnEndGame.AddListener(this, [this] { ++ended; });
        h->OnGameBootCompleted.AddListener(this, [this] { ++completed; });
        return h;
    }
    int started = 0, ended = 0, completed = 0;
};

// One row of the outcome table: invoked is 1 exactly when won equals endGameState.
struct OutcomeCase {
    bool endGameState;
    bool won;
    int invoked;
};
void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << "endGameState " << c.endGameState << ", won " << c.won; }


class BridgeOutcome : public Bridge, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(BridgeOutcome, InvokesOnEndGameOnlyForItsOutcome) {
    AddBridge(GetParam().endGameState);
    // No StartGame is needed first: an end is delivered whenever the endGame flag is clear, as
    // ResetBus leaves it.
    MirelEvents::EndGame(DataContainer().Add(Mirel::kStateKey, GetParam().won));
    EXPECT_EQ(ended, GetParam().invoked);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, BridgeOutcome,
                         ::testing::Values(OutcomeCase{false, true, 0}, OutcomeCase{false, false, 1},
                                           OutcomeCase{true, true, 1}, OutcomeCase{true, false, 0}));

TEST_F(Bridge, RelaysStartAndBootCompletion) {
    AddBridge(true);
    MirelEvents::BootGameCompleted(DataContainer());
    MirelEvents::StartGame(DataContainer());
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(ended, 0);
}

TEST_F(Bridge, TwoEndsInOneLevelInvokeAtMostOnce) {
    AddBridge(false);
    MirelEvents::EndGame(DataContainer().Add(Mirel::kStateKey, false));
    // The first end set the endGame flag, and no boot has cleared it, so this one reaches no
    // handler.
    MirelEvents::EndGame(DataContainer().Add(Mirel::kStateKey, false));
    EXPECT_EQ(ended, 1);
}

TEST_F(Bridge, InactiveBridgeHearsNothing) {
    AddBridge(true)->gameObject().SetActive(false);
    MirelEvents::BootGameCompleted(DataContainer());
    MirelEvents::StartGame(DataContainer());
    MirelEvents::EndGame(DataContainer().Add(Mirel::kStateKey, true));
    EXPECT_EQ(completed + started + ended, 0);
}

// Both bridges add to the same counter, so 2 means one call each. The later EndGame(false) must
// change neither the count nor the Win state.
TEST_F(Bridge, TriggerEndReachesEveryEndSubscriberAndIsIgnoredAfterTheEnd) {
    AddBridge(true);
    AddBridge(true);
    MirelEvents::StartGame(DataContainer());
    Code::MirelEventsTrigger::EndGame(true);
    EXPECT_EQ(ended, 2);
    EXPECT_EQ(MirelEvents::gameState, GameState::Win);
    Code::MirelEventsTrigger::EndGame(false);
    EXPECT_EQ(ended, 2);
    EXPECT_EQ(MirelEvents::gameState, GameState::Win);
}

}  // namespace
