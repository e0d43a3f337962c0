#pragma once
// A sound on a scene object: {"type": "AudioSource", "sound": "pop", "playOnAwake": true}.
// Authored events and animation events call Play (its own sound) or PlaySound("name").
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Registry.h"

namespace platform {

class AudioSource : public Component {
public:
    std::string sound;
    float volume = 1;          // times the sound's own volume
    bool playOnAwake = false;  // plays each time the object becomes active (effects made from a template)

    void Play();
    void PlaySound(std::string name);

    // Effects with a sound are spawned from pools: the sound and its switches come back as built.
    bool Recyclable() const override { return true; }

    static void Reflect(TypeBuilder<AudioSource>& t);

protected:
    void OnEnable() override;
};

}  // namespace platform
