#pragma once
// The one owner of the game's short-lived visual effects. Gameplay asks it for an effect of a
// kind at a place; it copies the effect template registered for that kind. The copies look after
// themselves (they play on creation and remove themselves when done).
#include <vector>

#include "enemies/ParticleType.h"
#include "framework/DataBehaviour.h"
#include "platform/core/Vector.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Registry.h"

namespace platform {
class Transform;
}

namespace Code {

// One registry entry: the effect template that serves a kind.
struct Particle {
    ParticleType particleType = ParticleType::BalloonPop;
    platform::Prefab particle;
    int inPlay = 3;  // bursts of the kind about at once at most, waiting in its pool from the load on

    static void Reflect(platform::TypeBuilder<Particle>& t);
};

class ParticleManager : public Mirel::DataBehaviour<ParticleManager> {
public:
    std::vector<Particle> particles;  // searched from the front: the first entry of a kind wins

    // Spawns a copy of the first entry registered for `type` at world `position` with no
    // rotation, under `parent` (keeping that world position) or at the scene root, and returns
    // the entry's template (the same one for every call of a kind). With no entry for the kind
    // nothing is spawned, an error is logged and an empty template is returned.
    platform::Prefab Play(ParticleType type, platform::Vector3 position, platform::Transform* parent = nullptr);

    // Makes a few of each burst before play (they come from pools).
    void Awake() override;

    static void Reflect(platform::TypeBuilder<ParticleManager>& t);
};

}  // namespace Code
