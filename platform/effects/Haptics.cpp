#include "platform/effects/Haptics.h"

#include <utility>

namespace platform {

Haptics::Handler& Haptics::Current() {
    static Handler handler;
    return handler;
}

Haptics::Handler Haptics::SetHandler(Handler handler) { return std::exchange(Current(), std::move(handler)); }

void Haptics::Pulse(float seconds) {
    if (seconds > 0 && Current()) Current()(seconds);
}

}  // namespace platform
