/*
 * Reads a list of finger actions and plays it back against the game clock. Parse checks the whole
 * list up front, following which fingers are down, so a bad script fails before any action is
 * applied. ApplyDue then walks the list with `next_`, which only moves forward, and sends each due
 * action to Touch or to the caller's click function. Playing a script again takes a freshly parsed
 * Script or a copy made before the first action ran.
 */
#include "platform/app/Script.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/touch/Touch.h"

namespace platform {
namespace {

// Takes exactly two numbers, each from 0 to 1 with both ends allowed. `where` names the action in
// the error text.
Vector2 ReadPoint(const nlohmann::json& v, const std::string& where) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        throw std::invalid_argument(where + ": expected a viewport point [x, y]");
    Vector2 p{v[0].get<float>(), v[1].get<float>()};
    if (p.x < 0 || p.x > 1 || p.y < 0 || p.y > 1)
        throw std::invalid_argument(where + ": viewport coordinates run from 0 to 1");
    return p;
}

}  // namespace

Script Script::Parse(const nlohmann::json& doc) {
    if (!doc.is_array()) throw std::invalid_argument("a script is a JSON list of finger actions");
    Script s;
    // Replays each finger's state while parsing, one entry for each of 0 to kMaxFinger. `finger`
    // is range-checked before it is used as an index here.
    bool down[kMaxFinger + 1] = {};
    double last = 0;
    for (std::size_t i = 0; i < doc.size(); ++i) {
        const auto& a = doc[i];
        std::string where = "action " + std::to_string(i);
        // The order of these tests matters: reading a["t"] from a const object requires the key to
        // exist.
        if (!a.is_object() || !a.contains("t") || !a["t"].is_number() || a["t"].get<double>() < 0)
            throw std::invalid_argument(where + ": needs a game time \"t\" of 0 or more");
        ScriptAction act;
        act.t = a["t"].get<double>();
        // Actions run in the order written; a list out of time order is a mistake, not a hint.
        if (act.t < last)
            throw std::invalid_argument(where + ": its time " + nlohmann::json(act.t).dump() +
                                        " comes before the time of the action before it (" +
                                        nlohmann::json(last).dump() + "); list the actions in time order");
        last = act.t;
        if (a.contains("finger")) {
            const auto& f = a["finger"];
            // Negative and very large numbers are stored as different integer types, so each is
            // compared in its own type before the cast to int. A fraction, even 2.0, is refused.
            bool ok = f.is_number_integer() && (f.is_number_unsigned() ? f.get<std::uint64_t>() <= kMaxFinger
                                                                       : f.get<std::int64_t>() >= 0 &&
                                                                             f.get<std::int64_t>() <= kMaxFinger);
            if (!ok) throw std::invalid_argument(where + ": \"finger\" is a number from 0 to " + std::to_string(kMaxFinger));
            act.finger = static_cast<int>(f.get<std::int64_t>());
        }
        // Each contains() counts as 0 or 1, so the sum is the number of kinds the action names.
        int kinds = a.contains("down") + a.contains("move") + a.contains("up") + a.contains("click");
        if (kinds != 1) throw std::invalid_argument(where + ": needs exactly one of down, move, up, click");
        // Refusing other keys catches misspellings: "fingr" would otherwise be ignored and the
        // action would go to finger 0.
        for (auto it = a.begin(); it != a.end(); ++it)
            if (it.key() != "t" && it.key() != "finger" && it.key() != "down" && it.key() != "move" &&
                it.key() != "up" && it.key() != "click")
                throw std::invalid_argument(where + ": unknown key \"" + it.key() + "\"");
        const std::string finger = "finger " + std::to_string(act.finger);
        if (a.contains("down")) {
            act.kind = ScriptAction::Kind::Down;
            act.viewport = ReadPoint(a["down"], where);
            if (down[act.finger]) throw std::invalid_argument(where + ": " + finger + " is already down");
            down[act.finger] = true;
        } else if (a.contains("move")) {
            act.kind = ScriptAction::Kind::Move;
            act.viewport = ReadPoint(a["move"], where);
            if (!down[act.finger]) throw std::invalid_argument(where + ": moves " + finger + ", which is not down");
        } else if (a.contains("up")) {
            // Only a literal true is taken; `"up": false` is an error and doesn't mean "stay
            // down".
            if (a["up"] != true) throw std::invalid_argument(where + ": \"up\" must be true");
            act.kind = ScriptAction::Kind::Up;
            if (!down[act.finger]) throw std::invalid_argument(where + ": lifts " + finger + ", which is not down");
            down[act.finger] = false;
        } else {
            if (!a["click"].is_string() || a["click"].get<std::string>().empty())
                throw std::invalid_argument(where + ": \"click\" names a button object");
            act.kind = ScriptAction::Kind::Click;
            act.button = a["click"].get<std::string>();
        }
        s.actions_.push_back(act);
    }
    return s;
}

// Errors from reading the JSON and errors from checking the actions both leave as
// std::invalid_argument with the file name in front; the first kind also gives the place in the
// document when it is known.
Script Script::Load(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw std::invalid_argument(file + ": cannot read the script file");
    std::stringstream text;
    text << in.rdbuf();
    try {
        return Parse(ParseJsonText(text.str(), {.rejectDuplicateKeys = true}));
    } catch (const JsonTextError& e) {
        throw std::invalid_argument(file + (e.pointer().empty() ? "" : " at " + e.pointer()) + ": " + e.what());
    } catch (const std::invalid_argument& e) {
        throw std::invalid_argument(file + ": " + e.what());
    }
}

// Runs everything that has come due since the last call, so after a slow frame a press at 1.0 and
// a lift at 1.05 both happen in the call for 1.1.
void Script::ApplyDue(double now, const std::function<bool(const std::string&)>& click) {
    Vector2 screen = Touch::ScreenSize();
    // A tiny tolerance so an action at t = 1.0 runs on the frame whose clock reads 0.99999994.
    while (next_ < actions_.size() && actions_[next_].t <= now + 1e-6) {
        // `next_` moves on before the action runs, so an action whose click throws isn't tried
        // again.
        const ScriptAction& a = actions_[next_++];
        // Viewport to screen units: (0.5, 0.25) on a 540 by 960 screen is (270, 240).
        Vector2 p{a.viewport.x * screen.x, a.viewport.y * screen.y};
        switch (a.kind) {
            case ScriptAction::Kind::Down: Touch::Press(a.finger, p); break;
            case ScriptAction::Kind::Move: Touch::Move(a.finger, p); break;
            case ScriptAction::Kind::Up: Touch::Release(a.finger); break;
            case ScriptAction::Kind::Click:
                if (!click || !click(a.button)) Log::Warning("script: no active button named \"" + a.button + "\"");
                break;
        }
    }
}

}  // namespace platform
