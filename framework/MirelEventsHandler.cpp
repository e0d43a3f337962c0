/*
 * Subscribes three private methods to the static MirelEvents while the component is enabled, and
 * passes what they hear on to authored event lists. The container's payload stops here, as the
 * lists are invoked without arguments. The end event alone is filtered, by the state it carries.
 */
#include "framework/MirelEventsHandler.h"

#include "framework/MirelEvents.h"

namespace Code::Utils {

using Mirel::MirelEvents;

void MirelEventsHandler::OnEnable() {
    MirelEvents::OnStartGame.Subscribe(this, &MirelEventsHandler::StartGame);
    MirelEvents::OnEndGame.Subscribe(this, &MirelEventsHandler::EndGame);
    MirelEvents::OnBootGameCompleted.Subscribe(this, &MirelEventsHandler::BootGameCompleted);
}

// Mirrors OnEnable pair for pair: a subscription added there needs its counterpart here, or the
// bus keeps calling a disabled component.
void MirelEventsHandler::OnDisable() {
    MirelEvents::OnStartGame.Unsubscribe(this, &MirelEventsHandler::StartGame);
    MirelEvents::OnEndGame.Unsubscribe(this, &MirelEventsHandler::EndGame);
    MirelEvents::OnBootGameCompleted.Unsubscribe(this, &MirelEventsHandler::BootGameCompleted);
}

void MirelEventsHandler::BootGameCompleted(const Mirel::DataContainer&) { OnGameBootCompleted.Invoke(); }

void MirelEventsHandler::StartGame(const Mirel::DataContainer&) { OnStartGame.Invoke(); }

void MirelEventsHandler::EndGame(const Mirel::DataContainer& obj) {
    // With endGameState false, an end carrying true invokes nothing here.
    if (Mirel::StateOf(obj) == endGameState) OnEndGame.Invoke();
}

void MirelEventsHandler::Reflect(platform::TypeBuilder<MirelEventsHandler>& t) {
    t.Base<Mirel::DataBehaviour<>>()
        .Field("endGameState", &MirelEventsHandler::endGameState)
        .Field("OnStartGame", &MirelEventsHandler::OnStartGame)
        .Field("OnEndGame", &MirelEventsHandler::OnEndGame)
        .Field("OnGameBootCompleted", &MirelEventsHandler::OnGameBootCompleted);
}

}  // namespace Code::Utils
