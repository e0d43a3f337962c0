#pragma once
// The process-wide game-event bus and the global phase. It outlives scene reloads: handler lists
// and both fields carry over until the next boot resets the phase.
//
// Phase updates come after a raise's handlers (so handlers still see the old phase), except the
// end flag, which EndGame sets before its handlers. A handler that throws aborts the raise: later
// handlers are not called and the phase update after them does not happen.
#include "framework/DataContainer.h"
#include "framework/GameState.h"
#include "framework/UserData.h"
#include "platform/scene/HandlerList.h"

namespace Mirel {

class MirelEvents {
public:
    MirelEvents() = delete;

    static inline platform::HandlerList<const UserData&> OnBootGame;               // the saved record is loaded
    static inline platform::HandlerList<const DataContainer&> OnBootGameCompleted;  // the level is in place
    static inline platform::HandlerList<const DataContainer&> OnStartGame;          // play starts
    static inline platform::HandlerList<const DataContainer&> OnEndGame;            // play ended; state key = won
    static inline platform::HandlerList<const DataContainer&> OnNextLevel;          // next level asked for
    static inline platform::HandlerList<const DataContainer&> OnRestartGame;        // retry asked for

    static inline GameState gameState = GameState::Boot;  // the bus's view of the phase
    static inline bool endGame = false;                   // true once the current level has ended

    // Raises OnBootGame, then sets gameState Boot and clears endGame.
    static void BootGame(const UserData& record);
    // Raises OnBootGameCompleted.
    static void BootGameCompleted(const DataContainer& container);
    // Raises OnStartGame, then sets gameState Game. No guard.
    static void StartGame(const DataContainer& container);
    // Ignored once the level has ended; otherwise sets endGame, raises OnEndGame, then sets
    // gameState Win or Fail from the state key (a missing or non-bool key throws after the handlers).
    static void EndGame(const DataContainer& container);
    // Raise OnNextLevel / OnRestartGame.
    static void NextLevel(const DataContainer& container);
    static void RestartGame(const DataContainer& container);
};

}  // namespace Mirel
