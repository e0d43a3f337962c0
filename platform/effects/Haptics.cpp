/*
 * Holds one handler and one switch for the whole process; Pulse calls the handler only when both
 * allow it.
 */
#include "platform/effects/Haptics.h"

#include <utility>

namespace platform {
namespace {
bool g_enabled = true;
}  // namespace

Haptics::Handler& Haptics::Current() {
    static Handler handler;
    return handler;
}

Haptics::Handler Haptics::SetHandler(Handler handler) { return std::exchange(Current(), std::move(handler)); }

void Haptics::Pulse(float seconds) {
    // A NaN length fails the comparison too.
    if (g_enabled && seconds > 0 && Current()) Current()(seconds);
}

void Haptics::SetEnabled(bool enabled) { g_enabled = enabled; }
bool Haptics::enabled() { return g_enabled; }

}  // namespace platform
