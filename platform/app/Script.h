#pragma once
// Scripted fingers: a JSON list of finger actions at game times, in viewport coordinates
// (0..1 across the screen, y up), for tests and headless runs:
//   [{"t": 1.0, "down": [0.5, 0.3]}, {"t": 1.1, "move": [0.5, 0.25]}, {"t": 1.2, "up": true},
//    {"t": 3, "click": "NextLevelButton"}]
// An action may name its finger with "finger": N (0 to 9, default 0). A click presses the named
// button as a finger would. Actions are listed in time order; a finger is lifted or moved only
// while it is down, and put down only while it is up; a key given twice is refused.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Vector.h"

namespace platform {

struct ScriptAction {
    enum class Kind { Down, Move, Up, Click };
    double t = 0;
    Kind kind = Kind::Down;
    int finger = 0;
    Vector2 viewport;
    std::string button;
};

class Script {
public:
    static constexpr int kMaxFinger = 9;

    // Throws std::invalid_argument naming the action's index and what is wrong.
    static Script Parse(const nlohmann::json& doc);
    static Script Load(const std::string& file);  // also names the file in its errors

    // Applies every action due by game time `now` (in list order, each once).
    // `click` presses a button by name and says whether it found one.
    void ApplyDue(double now, const std::function<bool(const std::string&)>& click);
    bool finished() const { return next_ >= actions_.size(); }
    const std::vector<ScriptAction>& actions() const { return actions_; }

private:
    std::vector<ScriptAction> actions_;
    std::size_t next_ = 0;
};

}  // namespace platform
