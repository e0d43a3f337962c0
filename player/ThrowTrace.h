#pragma once
// The trace records of the throw: one "throw" record per release, one "hit" record for the first
// thing each thrown ball touches, and a "player" record whenever the character's state changes.
// Level authors read the throw curve and the aimed hits from them in any run with --trace.
#include "platform/core/Vector.h"
#include "player/PlayerState.h"

namespace platform {
class SceneObject;
}

namespace Code::ThrowTrace {

// Starts the numbering of the run's throws again from 1 (a new run of the program).
void ResetCount();
// Writes the "throw" record and returns the throw's number in this run (1, 2, ...).
int Throw(double hold, float stretch, bool aimed, platform::Vector3 from, platform::Vector3 velocity);
// Writes the "hit" record of thrown ball number `ball` touching `other` at `at`.
void Hit(int ball, const platform::SceneObject& other, platform::Vector3 at);
// Writes the "player" record of the character's new state.
void State(PlayerState state);

}  // namespace Code::ThrowTrace
