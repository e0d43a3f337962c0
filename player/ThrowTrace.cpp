/*
 * Counts the throws and emits trace records as JSON, building a record only when something listens
 * for its kind. The number Throw returns is what a later Hit takes to tie its record to that ball.
 */
#include "player/ThrowTrace.h"

#include "platform/app/Trace.h"
#include "platform/scene/SceneObject.h"

namespace Code::ThrowTrace {
namespace {
// Shared by the whole process and not reset between levels by anything here; only ResetCount sets
// it back.
int throwsThisRun = 0;

nlohmann::json Xyz(platform::Vector3 v) { return nlohmann::json::array({v.x, v.y, v.z}); }
}  // namespace

void ResetCount() { throwsThisRun = 0; }

int Throw(double hold, float stretch, bool aimed, platform::Vector3 from, platform::Vector3 velocity) {
    // Counted before the listener check, so numbering is the same whether or not the trace is
    // heard.
    ++throwsThisRun;
    if (platform::Trace::Heard("throw"))
        platform::Trace::Emit("throw", {{"hold", hold},
                                    {"stretch", stretch},
                                    {"aimed", aimed},
                                    {"from", Xyz(from)},
                                    {"velocity", Xyz(velocity)}});
    return throwsThisRun;
}

void Hit(int ball, const platform::SceneObject& other, platform::Vector3 at) {
    if (!platform::Trace::Heard("hit")) return;
    platform::Trace::Emit("hit", {{"ball", ball}, {"tag", other.tag}, {"object", other.name}, {"at", Xyz(at)}});
}

void State(PlayerState state) {
    if (!platform::Trace::Heard("player")) return;
    platform::Trace::Emit("player", {{"state", state == PlayerState::Walking ? "Walking" : "Waiting"}});
}

}  // namespace Code::ThrowTrace
