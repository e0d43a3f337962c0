#pragma once
// SDL, opened the first time a window, a sound device or a rumble motor is asked for. A headless
// run never asks, so it never loads SDL nor the fifty display and sound libraries SDL pulls in
// (about a quarter of the start of a run that plays no window).
//
// Calls go through BT_SDL: `BT_SDL(SDL_CreateWindow)(title, ...)`; each call site looks its
// function up once. Entry points (opening a window, a device, a motor) call sdl::Open first and
// give up cleanly when SDL cannot be loaded. The browser and Android builds link SDL in (on a
// phone SDL's own activity loads it before the game) and call it directly.
#include <SDL.h>

#include <string>

namespace platform::sdl {

// Loads SDL once; false, with the loader's reason in `why`, when it cannot be loaded.
bool Open(std::string* why = nullptr);
// The address of an SDL function; throws std::runtime_error naming it when there is none.
void* Function(const char* name);

}  // namespace platform::sdl

#if defined(__EMSCRIPTEN__) || defined(__ANDROID__)
#define BT_SDL(name) ::name
#else
#define BT_SDL(name)                                                                                   \
    ([] {                                                                                              \
        static const auto fn = reinterpret_cast<decltype(&::name)>(::platform::sdl::Function(#name)); \
        return fn;                                                                                     \
    }())
#endif
