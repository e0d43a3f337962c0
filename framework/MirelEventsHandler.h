#pragma once
// Turns bus events into authored event lists, so level content reacts to the game's phases.
// Two handlers (one per endGameState) cover both outcomes.
#include "framework/DataBehaviour.h"
#include "framework/DataContainer.h"
#include "platform/scene/AuthoredEvent.h"

namespace Code::Utils {

class MirelEventsHandler : public Mirel::DataBehaviour<> {
public:
    bool endGameState = false;                  // the outcome OnEndGame answers (true: a win)
    platform::AuthoredEvent OnStartGame;        // invoked when play starts
    platform::AuthoredEvent OnEndGame;          // invoked when play ends with endGameState
    platform::AuthoredEvent OnGameBootCompleted;  // invoked when the level is in place

    static void Reflect(platform::TypeBuilder<MirelEventsHandler>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void BootGameCompleted(const Mirel::DataContainer& obj);
    void StartGame(const Mirel::DataContainer& obj);
    void EndGame(const Mirel::DataContainer& obj);
};

}  // namespace Code::Utils
