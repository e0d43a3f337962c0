#pragma once
// A GameRun on a tiny level made for one case: the real scene and the real prefabs, with the
// first level's template replaced by a few pieces, and a finger held low in the middle of the
// screen as a player's thumb would be.
#include <functional>
#include <string>

#include "GameRun.h"
#include "carrier/Transporter.h"
#include "player/PlayerController.h"

namespace testing_support {

// One level piece: an instance of a real prefab ("prefabs/Obstacle") at (x, y, z).
nlohmann::json Piece(const std::string& prefab, const std::string& name, float z, float x = 0, float y = 0);
// The ground strip under the whole run, from z = -10 to z = length - 10.
nlohmann::json Ground(float length = 120);

class PlayRun : public GameRun {
protected:
    void SetUp() override {
        GameRun::SetUp();
        options.seed = 7;
    }

    // Copies the assets into the test folder and makes `pieces` the first level's template.
    void UseLevel(const nlohmann::json& pieces);
    // Boots, taps low on the menu to start play, and lets the first frames of play run.
    void BootAndPlay();

    // The thumb: down at viewport (0.5, 0.25), and up again.
    void Hold();
    void Lift();
    // Holds for `seconds` of game time (at least one frame), then lifts and runs one frame.
    void HoldFor(double seconds);

    // Runs frame by frame until `done` holds, for at most `limit` more game seconds; true if it held.
    bool RunUntilThat(const std::function<bool()>& done, double limit);
    // Runs `seconds` more game seconds.
    void RunFor(double seconds) { RunUntil(platform::Time::timeAsDouble() + seconds); }

    Code::PlayerController& Player() const;
    Code::Transporter& Carrier() const;
    int Carried() const { return static_cast<int>(Carrier().currenBalls.size()); }
    float PlayerZ() const { return Player().transform().position().z; }

    // The last text the trace shows for a UI object, or "" when none was shown.
    std::string LastText(const std::string& object) const;
    // Index of the end raise (any state) from `from` on, or -1.
    int EndIndex(int from = 0) const { return Find({{"kind", "event"}, {"name", "EndGame"}}, from); }
};

}  // namespace testing_support
