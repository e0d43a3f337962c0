/*
 * Lets a scene object start its sound through the shared Audio, either when called by name from
 * scene data or on being enabled.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/Audio.h"

namespace platform {

void AudioSource::Play() {
    if (!sound.empty()) Audio::Main().Play(sound, volume);
}

void AudioSource::PlaySound(std::string name) { Audio::Main().Play(name, volume); }

// The voice id isn't kept, so disabling the object doesn't stop the sound.
void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
    t.Field("sound", &AudioSource::sound)
        .Field("volume", &AudioSource::volume)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Method("Play", &AudioSource::Play)
        .Method("PlaySound", &AudioSource::PlaySound);
}

}  // namespace platform
