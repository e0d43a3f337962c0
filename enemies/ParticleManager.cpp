/*
 * Resolves an effect kind to a template by walking the entry list. Awake fills the templates'
 * pools in this object's scene, and Play then spawns from them, so the first bursts need no fresh
 * copies. A failed lookup names the kind through ToString.
 */
#include "enemies/ParticleManager.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Quaternion.h"
#include "platform/scene/Transform.h"

namespace Code {

const char* ToString(ParticleType type) {
    const auto& names = platform::EnumNames<ParticleType>::names;
    const int i = static_cast<int>(type);
    // A number outside the table gives "?" instead of a read past its end: with three names, 2 is
    // the last valid index and 3 falls back.
    return i >= 0 && i < static_cast<int>(std::size(names)) ? names[i] : "?";
}

void Particle::Reflect(platform::TypeBuilder<Particle>& t) {
    t.Field("particleType", &Particle::particleType)
        .Field("particle", &Particle::particle)
        .Field("inPlay", &Particle::inPlay, platform::Range{0, 64});
}

void ParticleManager::Awake() {
    // Entries without a template are skipped.
    for (const Particle& entry : particles)
        if (entry.particle) entry.particle.Prewarm(gameObject().scene(), entry.inPlay);
}

platform::Prefab ParticleManager::Play(ParticleType type, platform::Vector3 position, platform::Transform* parent) {
    for (const Particle& entry : particles) {
        if (entry.particleType != type) continue;
        entry.particle.Spawn(position, platform::Quaternion::identity(), parent);  // from a pool
        return entry.particle;
    }
    // A kind played without an entry is an authoring slip: say so, but keep the game going.
    platform::Log::Error(std::string("No particle effect registered for ") + ToString(type), this);
    return {};
}

void ParticleManager::Reflect(platform::TypeBuilder<ParticleManager>& t) {
    t.Base<Mirel::DataBehaviour<ParticleManager>>().Field("particles", &ParticleManager::particles);
}

}  // namespace Code
