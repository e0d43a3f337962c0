#pragma once
// What happens to the program around the game: the window loses the player's attention (focus
// lost, minimised, the app sent to the background on a phone) or gets it back. The window
// raises these; a game pauses on the first.
#include "platform/scene/HandlerList.h"

namespace platform {

struct AppEvents {
    static inline HandlerList<> OnFocusLost;
    static inline HandlerList<> OnFocusGained;
};

}  // namespace platform
