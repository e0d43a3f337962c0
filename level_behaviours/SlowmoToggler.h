#pragma once
// A switch for slow motion that level content binds to its events (a trigger near a finish, say).
// The time scale it sets applies to the whole game and stays until the next call.
#include "platform/scene/Component.h"
#include "platform/scene/Registry.h"

namespace Code::Utils {

class SlowmoToggler : public platform::Component {
public:
    static constexpr float kSlowTimeScale = 0.25f;

    // true: the game runs at a quarter speed; false: back to full speed.
    void Slowmo(bool slowmo);

    static void Reflect(platform::TypeBuilder<SlowmoToggler>& t);
};

}  // namespace Code::Utils
