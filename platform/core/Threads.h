#pragma once
// Whether this build can start threads. The browser build has none (std::thread throws there):
// work that would go to a thread runs on the main thread instead.
namespace platform {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreadsAvailable = false;
#else
inline constexpr bool kThreadsAvailable = true;
#endif
}  // namespace platform
