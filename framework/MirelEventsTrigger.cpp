/*
 * Builds a fresh DataContainer for each call and hands it to the MirelEvents raiser of the same
 * name.
 */
#include "framework/MirelEventsTrigger.h"

#include "framework/MirelEvents.h"

namespace Code {

void MirelEventsTrigger::StartGame(const platform::Collision&) { Mirel::MirelEvents::StartGame(Mirel::DataContainer()); }

void MirelEventsTrigger::EndGame(bool state) {
    Mirel::MirelEvents::EndGame(Mirel::DataContainer().Add(Mirel::kStateKey, state));
}

}  // namespace Code
