/*
 * Hands an effect request to the ParticleManager, looked up anew on each call; without one it logs
 * the effect's name and returns.
 */
#include "player/PlayEffect.h"

#include <string>

#include "enemies/ParticleManager.h"

namespace Code {

void PlayEffect(ParticleType type, platform::Vector3 position, const platform::LogContext* caller) {
    if (ParticleManager* manager = ParticleManager::Instance()) {
        manager->Play(type, position, nullptr);
        return;
    }
    platform::Log::Error(std::string("no ParticleManager in the scene: the ") + ToString(type) + " effect is not shown",
                         caller);
}

}  // namespace Code
