#pragma once
namespace platform {
class Registry;
// Registers the SoundBank asset and the AudioSource component.
void RegisterAudioTypes(Registry& registry);
}  // namespace platform
