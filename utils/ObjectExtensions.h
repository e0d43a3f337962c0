#pragma once
// Logging shortcuts callable on any object (which they do not read).
#include <string_view>

#include "platform/core/Log.h"
#include "platform/scene/Object.h"

namespace Mirel::Utils {

struct ObjectExtensions {
    // Writes `message` to the engine log at information level.
    template <class Any>
    static void Log(const Any& /*obj*/, std::string_view message) {
        platform::Log::Info(message);
    }
    // The same, with `target` as the line's context so the log links to it (none when null).
    template <class Any>
    static void Log(const Any& /*obj*/, std::string_view message, const platform::Object* target) {
        platform::Log::Info(message, target);
    }
};

}  // namespace Mirel::Utils
