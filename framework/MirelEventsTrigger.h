#pragma once
// The start and end raisers as plain static operations, for authored content to start or end play.
namespace platform {
struct Collision;
}

namespace Code {

class MirelEventsTrigger {
public:
    MirelEventsTrigger() = delete;

    // Raises StartGame with an empty container; the collision is not read.
    static void StartGame(const platform::Collision& collision);
    // Raises EndGame with `state` under the state key.
    static void EndGame(bool state);
};

}  // namespace Code
