/*
 * Moves the configuration asset's phase from Boot to Game to Win or Fail as bus events arrive, and
 * reports each start and finish to analytics. The public raisers only put an event on the bus; the
 * work happens when it comes back to the subscribed handlers. Next and retry are accepted once the
 * level has ended, and both lead to a scene reload, after which Awake resets the phase.
 */
#include "framework/GameController.h"

#include <climits>
#include <cstdlib>

#include "framework/MirelEvents.h"
#include "platform/core/Time.h"
#include "platform/services/Analytics.h"

namespace Mirel {
namespace {

using DataHandler = void (GameController::*)(const DataContainer&);
// StartGame is overloaded, so its bare address is ambiguous in a template call; this constant
// picks the overload that takes the container.
constexpr DataHandler kStartGameHandler = &GameController::StartGame;

}  // namespace

void GameController::Awake() {
    // The level's frame rate is settled here alone: 60 suits the phones the game is made for and
    // keeps physics and tweens on the same pace on every device.
    platform::Time::setTargetFrameRate(kTargetFrameRate);
    // The asset outlives the reload, so without this the phase would still be Win or Fail and
    // StartGame could not move it to Game.
    Data()->SetGameState(GameState::Boot);
}

void GameController::OnEnable() {
    MirelEvents::OnStartGame.Subscribe(this, kStartGameHandler);
    MirelEvents::OnRestartGame.Subscribe(this, &GameController::RestartGame);
    MirelEvents::OnNextLevel.Subscribe(this, &GameController::NextLevel);
    MirelEvents::OnEndGame.Subscribe(this, &GameController::Endgame);
}

void GameController::OnDisable() {
    MirelEvents::OnStartGame.Unsubscribe(this, kStartGameHandler);
    MirelEvents::OnRestartGame.Unsubscribe(this, &GameController::RestartGame);
    MirelEvents::OnNextLevel.Unsubscribe(this, &GameController::NextLevel);
    MirelEvents::OnEndGame.Unsubscribe(this, &GameController::Endgame);
}

void GameController::StartGame() { MirelEvents::StartGame(DataContainer()); }

void GameController::EndGame(bool state) { MirelEvents::EndGame(DataContainer().Add(kStateKey, state)); }

void GameController::StartGame(const DataContainer&) {
    if (Data()->GameState() == GameState::Boot) Data()->SetGameState(GameState::Game);
    // Sent in whatever phase the event arrives, as only the phase change above is guarded.
    platform::Analytics::GameStarted(CurrentLevelName());
}

void GameController::Endgame(const DataContainer& data) {
    // Read first, so a missing or non-bool state throws before the phase changes or a report is
    // sent.
    bool won = StateOf(data);
    if (Data()->GameState() == GameState::Game) Data()->SetGameState(won ? GameState::Win : GameState::Fail);
    platform::Analytics::GameFinished(won, 0, CurrentLevelName(), {});
}

void GameController::NextLevel(const DataContainer&) {
    if (!LevelEnded() || reloadRequested) return;
    reloadRequested = true;
    SOCodes::LevelsData& levels = *Data()->levelsData;
    int levelNo = levels.LevelNo();
    // The number is saved before the reload, because the next boot reads it from the store. Adding
    // 1 to INT_MAX would be signed overflow.
    levels.SetLevelNo(levelNo < INT_MAX ? levelNo + 1 : levelNo);  // the last number a record can hold stays
    platform::Scene::Active()->RequestReload();
}

void GameController::RestartGame(const DataContainer&) {
    if (!LevelEnded() || reloadRequested) return;
    reloadRequested = true;
    platform::Scene::Active()->RequestReload();
}

bool GameController::LevelEnded() {
    GameState state = Data()->GameState();
    return state == GameState::Win || state == GameState::Fail;
}

std::string GameController::CurrentLevelName() { return LevelName(Data()->levelsData->LevelNo()); }

std::string GameController::LevelName(int levelNo) {
    // Widened before taking the absolute value, since that of INT_MIN does not fit an int. The
    // sign goes before the padding: 7 gives LEVEL0007 and -7 gives LEVEL-0007.
    std::string digits = std::to_string(std::llabs(static_cast<long long>(levelNo)));
    if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
    return std::string("LEVEL") + (levelNo < 0 ? "-" : "") + digits;
}

void GameController::Reflect(platform::TypeBuilder<GameController>& t) {
    // The cast selects the overload without arguments, the one that raises the event.
    t.Base<DataBehaviour<>>()
        .Method("StartGame", static_cast<void (GameController::*)()>(&GameController::StartGame))
        .Method("EndGame", &GameController::EndGame);
}

}  // namespace Mirel
