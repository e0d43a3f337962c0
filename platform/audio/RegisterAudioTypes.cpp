/*
 * Ties the names "SoundBank" and "AudioSource" to their C++ types in the registry it is given.
 */
#include "platform/audio/RegisterAudioTypes.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/scene/Registry.h"

namespace platform {

void RegisterAudioTypes(Registry& registry) {
    registry.AddAsset<SoundBank>("SoundBank");
    registry.AddComponent<AudioSource>("AudioSource");
}

}  // namespace platform
