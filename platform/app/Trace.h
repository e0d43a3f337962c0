#pragma once
// The program's trace: one JSON object per line, each with "t" (game seconds) and "frame".
// Kinds: log, event, analytics, level, ui, summary, and the game's own (throw, hit, player,
// written through Emit). Listeners see every record, whether or not
// the JSON lines are printed (the plain-words narrator listens too).
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string_view>

namespace platform {

class Trace {
public:
    using Listener = std::function<void(const nlohmann::json&)>;

    // Prints every record to `out` as one line (nullptr: print nothing).
    static void SetOutput(std::ostream* out);
    static bool printing();
    // Hears every record.
    static void AddListener(Listener l);
    // Hears only records of `kind`: records nobody prints or hears are never built.
    static void AddListener(std::string_view kind, Listener l);
    static void ClearListeners();
    // Whether a record of `kind` would be printed or heard; callers check it before building one.
    static bool Heard(std::string_view kind);

    // A record of `kind` with the given fields; "t", "frame" and "kind" are added.
    static void Emit(std::string_view kind, nlohmann::json fields);
    // A bus raise; end raises carry their state.
    static void Event(std::string_view name, std::optional<bool> state = {});
    // A level template was created for a level number.
    static void Level(int levelNo, int index, std::string_view name);
    static void UiText(std::string_view object, std::string_view text);
    static void UiActive(std::string_view object, bool active);
};

}  // namespace platform
