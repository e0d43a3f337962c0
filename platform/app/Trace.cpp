/*
 * Builds JSON records of what the game does and passes them to listeners and, when one is set, to
 * an output stream. The helpers for events, levels and UI ask Heard first, then build their fields
 * and hand them to Emit, which adds time, frame and kind. All of it shares one TraceState, which
 * has no lock.
 */
#include "platform/app/Trace.h"

#include <string>
#include <vector>

#include "platform/core/Time.h"

namespace platform {
namespace {
struct KindListener {
    std::string kind;  // empty: every kind
    Trace::Listener listener;
};
struct TraceState {
    std::ostream* out = nullptr;
    std::vector<KindListener> listeners;
};
TraceState& State() {
    static TraceState s;
    return s;
}
}  // namespace

// The stream is not owned: it must outlive its use here, and null stops the printing.
// ClearListeners leaves it in place.
void Trace::SetOutput(std::ostream* out) { State().out = out; }
bool Trace::printing() { return State().out != nullptr; }
void Trace::AddListener(Listener l) { State().listeners.push_back({"", std::move(l)}); }
void Trace::AddListener(std::string_view kind, Listener l) {
    State().listeners.push_back({std::string(kind), std::move(l)});
}
void Trace::ClearListeners() { State().listeners.clear(); }

// Records are built only when taken: most are written every few frames, and a JSON record
// costs a dozen allocations.
bool Trace::Heard(std::string_view kind) {
    const TraceState& s = State();
    // An output stream takes every kind, so the listeners needn't be searched.
    if (s.out) return true;
    for (const KindListener& l : s.listeners)
        if (l.kind.empty() || l.kind == kind) return true;
    return false;
}

void Trace::Emit(std::string_view kind, nlohmann::json fields) {
    if (!Heard(kind)) return;
    TraceState& s = State();
    nlohmann::json record = {{"t", Time::timeAsDouble()}, {"frame", Time::frameCount()}, {"kind", kind}};
    // Copied after the standard keys, so a field called "t", "frame" or "kind" replaces the
    // standard one.
    for (auto& [k, v] : fields.items()) record[k] = v;
    // A listener must not add or clear listeners while it is called, since this loop is walking
    // that same list.
    for (auto& l : s.listeners)
        if (l.kind.empty() || l.kind == kind) l.listener(record);
    // One record per line. Invalid UTF-8 is replaced, where the default handler would throw.
    if (s.out) *s.out << record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

void Trace::Event(std::string_view name, std::optional<bool> state) {
    if (!Heard("event")) return;
    nlohmann::json f = {{"name", name}};
    // Tests whether a state was given, so false is still written and only a missing one is left
    // out.
    if (state) f["state"] = *state;
    Emit("event", std::move(f));
}

void Trace::Level(int levelNo, int index, std::string_view name) {
    if (!Heard("level")) return;
    Emit("level", {{"levelNo", levelNo}, {"index", index}, {"name", name}});
}

void Trace::UiText(std::string_view object, std::string_view text) {
    if (!Heard("ui")) return;
    Emit("ui", {{"object", object}, {"text", text}});
}

void Trace::UiActive(std::string_view object, bool active) {
    if (!Heard("ui")) return;
    Emit("ui", {{"object", object}, {"active", active}});
}

}  // namespace platform
