/*
 * Connects Haptics to a real motor by installing a handler that receives a pulse length in
 * seconds. On the web the handler calls the browser; elsewhere Open looks for an SDL haptic device
 * first and a game controller second, and keeps the first one that can rumble. At most one of the
 * two handles is set. Close undoes a successful Open and does nothing otherwise, so it can be
 * called repeatedly.
 */
#include "platform/app/DeviceHaptics.h"

#include "platform/app/SdlLibrary.h"

#include <algorithm>
#include <cmath>

#include "platform/effects/Haptics.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace platform {

bool DeviceHaptics::Open() {
    Close();
#ifdef __EMSCRIPTEN__
    // The page's vibration (phones' browsers; a no-op elsewhere).
    Haptics::SetHandler([](float seconds) {
        int ms = static_cast<int>(std::lround(seconds * 1000));
        // Browsers allow vibration only once the page has had a tap; before that the call is refused.
        EM_ASM({ if (navigator.vibrate && (!navigator.userActivation || navigator.userActivation.hasBeenActive)) navigator.vibrate($0); }, ms);
    });
    open_ = true;
    return true;
#else
    if (!sdl::Open()) return false;  // no SDL, no motor: the game plays without rumble
    if (BT_SDL(SDL_InitSubSystem)(SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER) != 0) return false;
    // Stops at the first device that supports rumble and starts up for it; a device that was
    // opened but doesn't qualify is closed at once.
    for (int i = 0; i < BT_SDL(SDL_NumHaptics)() && !haptic_; ++i) {
        SDL_Haptic* h = BT_SDL(SDL_HapticOpen)(i);
        if (h && BT_SDL(SDL_HapticRumbleSupported)(h) == SDL_TRUE && BT_SDL(SDL_HapticRumbleInit)(h) == 0) haptic_ = h;
        else if (h) BT_SDL(SDL_HapticClose)(h);
    }
    for (int i = 0; i < BT_SDL(SDL_NumJoysticks)() && !haptic_ && !controller_; ++i) {
        if (!BT_SDL(SDL_IsGameController)(i)) continue;
        SDL_GameController* c = BT_SDL(SDL_GameControllerOpen)(i);
        if (c && BT_SDL(SDL_GameControllerHasRumble)(c)) controller_ = c;
        else if (c) BT_SDL(SDL_GameControllerClose)(c);
    }
    if (!haptic_ && !controller_) {
        // Close returns early while `open_` is false, so the subsystems started above have to be
        // shut down here.
        BT_SDL(SDL_QuitSubSystem)(SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER);
        return false;
    }
    open_ = true;
    Haptics::SetHandler([this](float seconds) { Pulse(seconds); });
    return true;
#endif
}

void DeviceHaptics::Pulse(float seconds) {
    // A pulse lasts at most two seconds: 0.25 gives 250 ms, 5 gives 2000 ms and a negative length
    // gives 0.
    Uint32 ms = static_cast<Uint32>(std::clamp(seconds, 0.0f, 2.0f) * 1000);
    // Both paths use about the same strength: 0xc000 is 49152 of 65535, or three quarters.
    if (haptic_) BT_SDL(SDL_HapticRumblePlay)(static_cast<SDL_Haptic*>(haptic_), 0.75f, ms);
    else if (controller_) BT_SDL(SDL_GameControllerRumble)(static_cast<SDL_GameController*>(controller_), 0xc000, 0xc000, ms);
}

void DeviceHaptics::Close() {
    if (!open_) return;
    // The handler goes first because it holds `this` and would otherwise reach closed handles.
    Haptics::SetHandler(nullptr);
#ifndef __EMSCRIPTEN__
    if (haptic_) BT_SDL(SDL_HapticClose)(static_cast<SDL_Haptic*>(haptic_));
    if (controller_) BT_SDL(SDL_GameControllerClose)(static_cast<SDL_GameController*>(controller_));
    haptic_ = controller_ = nullptr;
    BT_SDL(SDL_QuitSubSystem)(SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER);
#endif
    open_ = false;
}

}  // namespace platform
