/*
 * Loads SDL at run time on desktop and hands out its functions by name; on the web and Android the
 * same two functions are stubs, because BT_SDL calls SDL directly there.
 */
#include "platform/app/SdlLibrary.h"

#if !defined(__EMSCRIPTEN__) && !defined(__ANDROID__)
#include <dlfcn.h>

#include <mutex>
#include <stdexcept>

namespace platform::sdl {
namespace {

struct Library {
    void* handle = nullptr;
    std::string error;
};

// The load is tried once per process, and a failure is remembered with its reason. The handle is
// never closed, so the addresses BT_SDL keeps stay valid.
Library& Loaded() {
    static Library lib;
    static std::once_flag once;
    std::call_once(once, [] {
        lib.handle = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!lib.handle) lib.error = dlerror();
    });
    return lib;
}

}  // namespace

bool Open(std::string* why) {
    Library& lib = Loaded();
    if (!lib.handle && why) *why = lib.error;
    return lib.handle != nullptr;
}

// When this throws, the static inside BT_SDL stays unset, and the next call from that place looks
// the name up again.
void* Function(const char* name) {
    Library& lib = Loaded();
    if (!lib.handle) throw std::runtime_error("cannot load SDL: " + lib.error);
    void* fn = dlsym(lib.handle, name);
    if (!fn) throw std::runtime_error(std::string("this SDL has no ") + name);
    return fn;
}

}  // namespace platform::sdl

#else

namespace platform::sdl {
bool Open(std::string*) { return true; }
void* Function(const char*) { return nullptr; }
}  // namespace platform::sdl

#endif
