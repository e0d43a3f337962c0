#pragma once
// The game flow: keeps the configuration asset's guarded copy of the phase, reports the start and
// finish of every level attempt to analytics, and answers next and retry with a scene reload.
#include <string>

#include "framework/DataBehaviour.h"
#include "framework/DataContainer.h"

namespace Mirel {

class GameController : public DataBehaviour<> {
public:
    // The one frame-rate target the game asks for: 60, a phone display's rate. The controller sets
    // it on every scene load; no other component sets one.
    static constexpr int kTargetFrameRate = 60;

    // Raise StartGame / EndGame on the bus (for authored responses).
    void StartGame();
    void EndGame(bool state);

    // OnStartGame: Boot -> Game (other phases unchanged), then the game-started report.
    void StartGame(const DataContainer& data);
    // OnEndGame: Game -> Win or Fail by the state key (other phases unchanged), then the
    // game-finished report.
    void Endgame(const DataContainer& data);

    // "LEVEL" and the zero-based level number in at least four digits: LEVEL0000, LEVEL12345.
    static std::string LevelName(int levelNo);

    static void Reflect(platform::TypeBuilder<GameController>& t);

protected:
    // Sets the frame-rate target and the asset's phase Boot (the asset keeps the last level's phase).
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Only after the end (Win or Fail): advance the saved level number and reload / just reload.
    void NextLevel(const DataContainer& obj);
    void RestartGame(const DataContainer& obj);
    bool LevelEnded();
    std::string CurrentLevelName();

    // A second next or retry press before the reload happens is ignored, or a double press
    // would skip a level.
    bool reloadRequested = false;
};

}  // namespace Mirel
