#pragma once
// The one live component of a kind that enemy code cannot do without (the player, the carrier).
// A scene without it is broken content: the run time's missing-reference error, naming the kind.
#include <string>

#include "platform/scene/Object.h"

namespace Code {

template <class T>
T& RequiredInstance(const char* kind) {
    T* instance = T::Instance();
    if (!instance) throw platform::MissingReferenceError(std::string("no ") + kind + " in the scene");
    return *instance;
}

}  // namespace Code
