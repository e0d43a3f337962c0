#pragma once
// A bomb placed in a level: levels bind Explode to authored events (a collision trigger, say).
// Its explosion also sets kinematic bodies loose, so parked props fly too.
#include "platform/physics/LayerMask.h"
#include "platform/scene/Component.h"
#include "platform/scene/Registry.h"

namespace Code {

class BombBehaviour : public platform::Component {
public:
    platform::LayerMask layerMask;  // only colliders on these layers are affected (none by default)
    float radius = 1;               // of the explosion sphere, world units
    float force = 10;               // strength at the centre
    float upWardsModifier = 0;      // how far below the centre the push direction starts

    // One explosion at the bomb's current world position: every collider in the sphere whose own
    // object carries a rigid body has that body made non-kinematic and pushed away (an impulse).
    // Room for what an explosion reaches, made with the level.
    void Awake() override;
    void Explode();

    static void Reflect(platform::TypeBuilder<BombBehaviour>& t);
};

}  // namespace Code
