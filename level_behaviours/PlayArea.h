#pragma once
// On the character: every frame it tells the level where play is (platform::Vicinity). The reach
// is what the main camera can show from where it stands (the corners of its far plane) plus its
// distance from the character, so nothing that can be seen or reached soon is ever far. With no
// camera nothing is far.
#include "platform/scene/Component.h"
#include "platform/scene/Registry.h"

namespace Code::Utils {

class PlayArea : public platform::Component {
public:
    // After everything moved this frame: the next frame's movers see it.
    void LateUpdate() override;
    void OnDisable() override;

    static void Reflect(platform::TypeBuilder<PlayArea>& t);
};

}  // namespace Code::Utils
