#include "platform/app/Trace.h"

#include <vector>

#include "platform/core/Time.h"

namespace platform {
namespace {
struct TraceState {
    std::ostream* out = nullptr;
    std::vector<Trace::Listener> listeners;
};
TraceState& State() {
    static TraceState s;
    return s;
}
// Whether anything takes records: the callers below build none otherwise (they run every frame).
bool Heard() {
    const TraceState& s = State();
    return s.out || !s.listeners.empty();
}
}  // namespace

void Trace::SetOutput(std::ostream* out) { State().out = out; }
bool Trace::printing() { return State().out != nullptr; }
void Trace::AddListener(Listener l) { State().listeners.push_back(std::move(l)); }
void Trace::ClearListeners() { State().listeners.clear(); }

void Trace::Emit(std::string_view kind, nlohmann::json fields) {
    TraceState& s = State();
    if (!s.out && s.listeners.empty()) return;
    nlohmann::json record = {{"t", Time::timeAsDouble()}, {"frame", Time::frameCount()}, {"kind", kind}};
    for (auto& [k, v] : fields.items()) record[k] = v;
    for (auto& l : s.listeners) l(record);
    if (s.out) *s.out << record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

void Trace::Event(std::string_view name, std::optional<bool> state) {
    if (!Heard()) return;
    nlohmann::json f = {{"name", name}};
    if (state) f["state"] = *state;
    Emit("event", std::move(f));
}

void Trace::Level(int levelNo, int index, std::string_view name) {
    if (!Heard()) return;
    Emit("level", {{"levelNo", levelNo}, {"index", index}, {"name", name}});
}

void Trace::UiText(std::string_view object, std::string_view text) {
    if (!Heard()) return;
    Emit("ui", {{"object", object}, {"text", text}});
}

void Trace::UiActive(std::string_view object, bool active) {
    if (!Heard()) return;
    Emit("ui", {{"object", object}, {"active", active}});
}

}  // namespace platform
