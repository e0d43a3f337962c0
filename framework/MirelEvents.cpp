/*
 * Raises the game events, tracing each before its handlers run, and keeps the bus's own phase next
 * to them. Boot reopens the level for ending; the first EndGame closes it, and repeats are dropped
 * without a trace.
 */
#include "framework/MirelEvents.h"

#include <optional>

#include "platform/app/Trace.h"

namespace Mirel {
namespace {

// The outcome for the trace, read without failing: the raise itself fails only after its handlers.
std::optional<bool> TracedState(const DataContainer& container) {
    // An absent key throws and is caught, while a value of another type gives a null pointer; both
    // end as no outcome.
    try {
        if (const bool* won = std::any_cast<bool>(&container.Get(kStateKey))) return *won;
    } catch (const std::out_of_range&) {
    }
    return std::nullopt;
}

}  // namespace

void MirelEvents::BootGame(const UserData& record) {
    platform::Trace::Event("BootGame");
    OnBootGame.Raise(record);
    gameState = GameState::Boot;
    // Cleared after the handlers, so an EndGame raised by a boot handler is still dropped if the
    // previous level had ended.
    endGame = false;
}

void MirelEvents::BootGameCompleted(const DataContainer& container) {
    platform::Trace::Event("BootGameCompleted");
    OnBootGameCompleted.Raise(container);
}

void MirelEvents::StartGame(const DataContainer& container) {
    platform::Trace::Event("StartGame");
    OnStartGame.Raise(container);
    gameState = GameState::Game;
}

void MirelEvents::EndGame(const DataContainer& container) {
    if (endGame) return;
    // Set before the raise, so a handler that calls EndGame again returns at once instead of
    // recursing.
    endGame = true;
    platform::Trace::Event("EndGame", TracedState(container));
    OnEndGame.Raise(container);
    gameState = StateOf(container) ? GameState::Win : GameState::Fail;
}

void MirelEvents::NextLevel(const DataContainer& container) {
    platform::Trace::Event("NextLevel");
    OnNextLevel.Raise(container);
}

void MirelEvents::RestartGame(const DataContainer& container) {
    platform::Trace::Event("RestartGame");
    OnRestartGame.Raise(container);
}

}  // namespace Mirel
