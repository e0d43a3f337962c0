#pragma once
// The game's side of the program: what --level, --attempts and the closing summary mean for this
// game, and the content checks that only the game knows (game/ContentChecks.h).
#include <optional>
#include <string>
#include <vector>

#include "game/Autoplay.h"
#include "platform/app/Application.h"

namespace game {

class GameSession {
public:
    // `chain`: press next or retry after each attempt on the player's behalf (headless runs and
    // the bot); a person at a window chooses for themselves.
    GameSession(int attempts, bool autoplay, bool chain)
        : attempts_(attempts), autoplay_(autoplay), chain_(chain) {}
    explicit GameSession(int attempts) : GameSession(attempts, false, true) {}

    // The hooks to hand to platform::Application. The session must outlive the application.
    platform::GameHooks Hooks();

    int finishedAttempts() const { return finished_; }

private:
    void BeforeFrame();
    bool Finished() const;
    nlohmann::json Summary() const;
    static int CarriedNow();  // balls on the carrier in the scene now

    int attempts_;
    bool autoplay_;
    bool chain_;
    Autoplay bot_;
    int finished_ = 0;
    std::optional<bool> lastOutcome_;
    int lastBalls_ = 0;                // carried when the last attempt ended
    std::optional<double> chooseAt_;   // game time at which to press next or retry
    bool choiceMade_ = false;          // the button after the last attempt was pressed
    long choiceFrame_ = -1;
};

}  // namespace game
