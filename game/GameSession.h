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

    // An attempt that has not ended this many unscaled seconds after it began is stuck: no level
    // lasts this long, for the bot or for an idle player, and nobody is there to press a button.
    static constexpr double kAttemptLimit = 300;

private:
    void BeforeFrame();
    bool Finished();
    nlohmann::json Summary() const;
    std::string Shortfall() const;
    static int CarriedNow();  // balls on the carrier in the scene now

    int attempts_;
    bool autoplay_;
    bool chain_;
    Autoplay bot_;
    int finished_ = 0;
    bool attemptOpen_ = true;          // the current attempt has not ended yet
    double attemptBegan_ = 0;          // unscaled time at which the current attempt's scene loaded
    std::string stuck_;                // why the run stopped short of its attempts
    std::optional<bool> lastOutcome_;
    int lastBalls_ = 0;                // carried when the last attempt ended
    std::optional<double> chooseAt_;   // game time at which to press next or retry
    bool choiceMade_ = false;          // the button after the last attempt was pressed
    long choiceFrame_ = -1;
};

}  // namespace game
