#pragma once
// Authored layer collision rules for a scene: pairs of layers whose colliders pass through each
// other, applied when the component is created. Data form: {"ignore": [[10, 10], [9, 10]]}.
#include <vector>

#include "platform/core/Vector.h"
#include "platform/scene/Component.h"
#include "platform/scene/Registry.h"

namespace platform {

class LayerCollisionSettings : public Component {
public:
    std::vector<Vector2> ignore;  // (a, b) layer pairs, 0..31

    void Awake() override;
    static void Reflect(TypeBuilder<LayerCollisionSettings>& t);
};

}  // namespace platform
