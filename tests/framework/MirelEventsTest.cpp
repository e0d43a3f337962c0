// The bus's ordering rules: what gameState/endGame read before, inside and after each raise.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "tests/framework/GameTestScene.h"

using Mirel::DataContainer;
using Mirel::MirelEvents;
using Mirel::UserData;

namespace {

// The two bus statics taken together, so that one comparison covers both.
struct Phase {
    GameState state;
    bool ended;
    // EXPECT_EQ needs this equality, also for the std::optional<Phase> values compared in
    // BusRaise.
    bool operator==(const Phase&) const = default;
};
// Lets a failed check print the state by name, with "+ended" added when the flag is set.
std::ostream& operator<<(std::ostream& os, const Phase& p) { return os << ToString(p.state) << (p.ended ? "+ended" : ""); }

Phase Now() { return {MirelEvents::gameState, MirelEvents::endGame}; }

// One value for each raiser, with EndGame split by outcome because the outcome decides the phase
// that follows.
enum class Raise { BootGame, BootGameCompleted, StartGame, EndGameWon, EndGameLost, NextLevel, RestartGame };

// One row of the phase table: the phase set up by hand, the phase a handler reads during the
// raise, and the phase once the raiser has returned.
struct RaiseCase {
    const char* name;
    Raise raise;
    Phase before;
    std::optional<Phase> inside;  // nullopt: the handler must not run
    Phase after;
};
void PrintTo(const RaiseCase& c, std::ostream* os) { *os << c.name; }


// Subscribes one probe to the raised event and raises it; returns what the probe saw.
std::optional<Phase> RaiseWithProbe(Raise raise) {
    // Stays empty when the probe is not called, which is how an ignored raise shows. The probe
    // remains subscribed after the return although it refers to these locals, so ResetBus has to
    // run before the same event is raised again; TearDown does that.
    std::optional<Phase> seen;
    int owner = 0;
    auto probe = [&](const DataContainer&) { seen = Now(); };
    switch (raise) {
        case Raise::BootGame:
            // OnBootGame passes a UserData where the other events pass a DataContainer, so the
            // shared probe does not fit here.
            MirelEvents::OnBootGame.Subscribe(&owner, [&](const UserData&) { seen = Now(); });
            MirelEvents::BootGame(UserData{3});
            break;
        case Raise::BootGameCompleted:
            MirelEvents::OnBootGameCompleted.Subscribe(&owner, probe);
            MirelEvents::BootGameCompleted(DataContainer());
            break;
        case Raise::StartGame:
            MirelEvents::OnStartGame.Subscribe(&owner, probe);
            MirelEvents::StartGame(DataContainer());
            break;
        case Raise::EndGameWon:
        case Raise::EndGameLost:
            MirelEvents::OnEndGame.Subscribe(&owner, probe);
            // The comparison yields a real bool, which the state entry must be: an int there makes
            // EndGame throw.
            MirelEvents::EndGame(DataContainer().Add(Mirel::kStateKey, raise == Raise::EndGameWon));
            break;
        case Raise::NextLevel:
            MirelEvents::OnNextLevel.Subscribe(&owner, probe);
            MirelEvents::NextLevel(DataContainer());
            break;
        case Raise::RestartGame:
            MirelEvents::OnRestartGame.Subscribe(&owner, probe);
            MirelEvents::RestartGame(DataContainer());
            break;
    }
    return seen;
}

// Uses the static bus without GameTestScene, so it resets the bus itself on both sides of each
// case and leaks no phase or probe into the next test.
class BusRaise : public ::testing::TestWithParam<RaiseCase> {
protected:
    void SetUp() override { bt_test::ResetBus(); }
    void TearDown() override { bt_test::ResetBus(); }
};

TEST_P(BusRaise, HandlersSeeThePhaseBeforeTheUpdate) {
    const RaiseCase& c = GetParam();
    // The phase is written straight into the statics, so a row can start from any combination
    // without raising the events that lead there.
    MirelEvents::gameState = c.before.state;
    MirelEvents::endGame = c.before.ended;
    std::optional<Phase> inside = RaiseWithProbe(c.raise);
    EXPECT_EQ(inside, c.inside);
    EXPECT_EQ(Now(), c.after);
}

using GS = GameState;
// Three patterns run through the rows. EndGame sets the flag before its handlers and the state
// after them, so the probe in EndWon reads Game with the flag set and Win follows. BootGame
// changes both after its handlers and is the only raise here that clears the flag. StartGame
// changes the state alone, so StartAfterTheEnd leaves Game with the flag still set, and from that
// phase EndAfterRestartedPlay is ignored.
INSTANTIATE_TEST_SUITE_P(
    Table, BusRaise,
    ::testing::Values(
        RaiseCase{"BootAfterAWin", Raise::BootGame, {GS::Win, true}, Phase{GS::Win, true}, {GS::Boot, false}},
        RaiseCase{"FirstBoot", Raise::BootGame, {GS::Boot, false}, Phase{GS::Boot, false}, {GS::Boot, false}},
        RaiseCase{"BootCompletedAfterAFail", Raise::BootGameCompleted, {GS::Fail, true}, Phase{GS::Fail, true}, {GS::Fail, true}},
        RaiseCase{"Start", Raise::StartGame, {GS::Boot, false}, Phase{GS::Boot, false}, {GS::Game, false}},
        RaiseCase{"StartAfterTheEnd", Raise::StartGame, {GS::Win, true}, Phase{GS::Win, true}, {GS::Game, true}},
        RaiseCase{"EndWon", Raise::EndGameWon, {GS::Game, false}, Phase{GS::Game, true}, {GS::Win, true}},
        RaiseCase{"EndLost", Raise::EndGameLost, {GS::Game, false}, Phase{GS::Game, true}, {GS::Fail, true}},
        RaiseCase{"EndBeforeStart", Raise::EndGameWon, {GS::Boot, false}, Phase{GS::Boot, true}, {GS::Win, true}},
        RaiseCase{"EndAfterEnd", Raise::EndGameLost, {GS::Win, true}, std::nullopt, {GS::Win, true}},
        RaiseCase{"EndAfterRestartedPlay", Raise::EndGameWon, {GS::Game, true}, std::nullopt, {GS::Game, true}},
        RaiseCase{"Next", Raise::NextLevel, {GS::Win, true}, Phase{GS::Win, true}, {GS::Win, true}},
        RaiseCase{"Restart", Raise::RestartGame, {GS::Fail, true}, Phase{GS::Fail, true}, {GS::Fail, true}}),
    [](const ::testing::TestParamInfo<RaiseCase>& i) { return std::string(i.param.name); });

class Bus : public bt_test::GameTestScene {};

// The phase belongs to the raisers, not to a subscriber, so it must move on even when nobody
// listens.
TEST_F(Bus, RaisesWithoutSubscribersStillUpdateThePhase) {
    MirelEvents::StartGame(DataContainer());
    EXPECT_EQ(MirelEvents::gameState, GameState::Game);
    MirelEvents::EndGame(DataContainer().Add(Mirel::kStateKey, false));
    EXPECT_EQ(Now(), (Phase{GameState::Fail, true}));
    MirelEvents::BootGame(UserData{});
    EXPECT_EQ(Now(), (Phase{GameState::Boot, false}));
}

TEST_F(Bus, SecondEndOfALevelIsNotDeliveredAndChangesNothing) {
    std::vector<bool> outcomes;
    int owner = 0;
    MirelEvents::OnEndGame.Subscribe(&owner, [&](const DataContainer& c) { outcomes.push_back(Mirel::StateOf(c)); });
    MirelEvents::StartGame(DataContainer());
    MirelEvents::EndGame(DataContainer().Add(Mirel::kStateKey, true));   // the finish line
    MirelEvents::EndGame(DataContainer().Add(Mirel::kStateKey, false));  // the last ball, same frame
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    EXPECT_EQ(Now(), (Phase{GameState::Win, true}));
    // Only the trace of the delivered end, with its outcome.
    int ends = 0;
    // The ignored end must leave no trace record either, so a reader of the trace finds one
    // EndGame per level.
    for (const auto& r : trace)
        if (r["kind"] == "event" && r["name"] == "EndGame") {
            ++ends;
            EXPECT_EQ(r["state"], true);
        }
    EXPECT_EQ(ends, 1);
    // The next boot opens the way for the next end.
    MirelEvents::BootGame(UserData{});
    // Delivered because the boot just above cleared the flag; without that boot it would be
    // dropped like the second end.
    MirelEvents::EndGame(DataContainer().Add(Mirel::kStateKey, false));
    EXPECT_EQ(outcomes, (std::vector<bool>{true, false}));
}

// The order matters for EndGame: it comes while the flag is clear, since an ignored end is not
// traced. It also needs its state entry, or it would throw.
TEST_F(Bus, EveryRaiserReportsItselfToTheTrace) {
    MirelEvents::BootGame(UserData{});
    MirelEvents::BootGameCompleted(DataContainer());
    MirelEvents::StartGame(DataContainer());
    MirelEvents::EndGame(DataContainer().Add(Mirel::kStateKey, false));
    MirelEvents::NextLevel(DataContainer());
    MirelEvents::RestartGame(DataContainer());
    EXPECT_EQ(TracedEvents(), (std::vector<std::string>{"BootGame", "BootGameCompleted", "StartGame", "EndGame",
                                                        "NextLevel", "RestartGame"}));
}

// An exception leaves the raiser at once: later handlers are skipped, and so is whatever the
// raiser does after its handlers.
TEST_F(Bus, FailingHandlerAbortsTheRaiseAndItsPhaseUpdate) {
    std::vector<std::string> calls;
    int first = 0, second = 0, third = 0;
    MirelEvents::OnEndGame.Subscribe(&first, [&](const DataContainer&) { calls.push_back("first"); });
    MirelEvents::OnEndGame.Subscribe(&second, [&](const DataContainer&) -> void { throw std::runtime_error("boom"); });
    MirelEvents::OnEndGame.Subscribe(&third, [&](const DataContainer&) { calls.push_back("third"); });
    MirelEvents::gameState = GameState::Game;
    EXPECT_THROW(MirelEvents::EndGame(DataContainer().Add(Mirel::kStateKey, true)), std::runtime_error);
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    EXPECT_EQ(Now(), (Phase{GameState::Game, true})) << "the flag is set before the handlers, the phase after";

    // The flag is still set from the failed end. BootGame would clear it and set Boot only after
    // its handlers, so the throw leaves Win and the flag untouched.
    MirelEvents::gameState = GameState::Win;
    MirelEvents::OnBootGame.Subscribe(&first, [&](const UserData&) -> void { throw std::logic_error("bad boot"); });
    EXPECT_THROW(MirelEvents::BootGame(UserData{}), std::logic_error);
    EXPECT_EQ(Now(), (Phase{GameState::Win, true}));
}

// EndGame reads the outcome only after its handlers have run. A bad container therefore still
// reaches them, and the exception then leaves the flag set and the state at Game.
TEST_F(Bus, EndWithoutABooleanStateFailsAfterItsHandlers) {
    int delivered = 0, owner = 0;
    MirelEvents::OnEndGame.Subscribe(&owner, [&](const DataContainer&) { ++delivered; });
    MirelEvents::gameState = GameState::Game;
    EXPECT_THROW(MirelEvents::EndGame(DataContainer()), std::out_of_range);
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(Now(), (Phase{GameState::Game, true}));

    // Without clearing the flag the next EndGame would be ignored and would not throw.
    MirelEvents::endGame = false;
    // The entry is present this time but holds an int. The stored type must be exactly bool; 1 is
    // not converted to true.
    EXPECT_THROW(MirelEvents::EndGame(DataContainer().Add(Mirel::kStateKey, 1)), std::bad_any_cast);
    EXPECT_EQ(delivered, 2);
    EXPECT_EQ(Now(), (Phase{GameState::Game, true}));
}

TEST_F(Bus, HandlerSubscribedDuringARaiseWaitsButHearsANestedRaise) {
    // The level loader's pattern: components created inside OnBootGame miss it, but hear the
    // OnBootGameCompleted raised right after their creation.
    std::vector<std::string> calls;
    int loader = 0, newcomer = 0;
    MirelEvents::OnBootGame.Subscribe(&loader, [&](const UserData&) {
        calls.push_back("loader");
        // Added while OnBootGame is being raised, so it takes effect from the next raise of that
        // event. The completion below is a separate raise that starts after its subscription, so
        // it is heard at once.
        MirelEvents::OnBootGame.Subscribe(&newcomer, [&](const UserData&) { calls.push_back("newcomer boot"); });
        MirelEvents::OnBootGameCompleted.Subscribe(&newcomer, [&](const DataContainer&) { calls.push_back("newcomer completed"); });
        MirelEvents::BootGameCompleted(DataContainer());
    });
    MirelEvents::BootGame(UserData{});
    EXPECT_EQ(calls, (std::vector<std::string>{"loader", "newcomer completed"}));

    calls.clear();
    // Left in place, the loader would run again, subscribe the newcomer a second time and raise
    // another completion.
    MirelEvents::OnBootGame.Unsubscribe(&loader);
    MirelEvents::BootGame(UserData{});
    EXPECT_EQ(calls, std::vector<std::string>{"newcomer boot"});
}

TEST_F(Bus, HandlersRunInSubscriptionOrderWithTheRaisersArgument) {
    std::vector<int> levels;
    int a = 0, b = 0;
    MirelEvents::OnBootGame.Subscribe(&a, [&](const UserData& u) { levels.push_back(u.levelNo); });
    // Multiplying by ten marks this handler's entry, so {7, 70} proves both the order and that
    // each handler got the raised level.
    MirelEvents::OnBootGame.Subscribe(&b, [&](const UserData& u) { levels.push_back(u.levelNo * 10); });
    MirelEvents::BootGame(UserData{7});
    EXPECT_EQ(levels, (std::vector<int>{7, 70}));
}

}  // namespace
