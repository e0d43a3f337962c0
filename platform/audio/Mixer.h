#pragma once
// Mixes playing sounds into one mono stream. Each voice has a gain, a playback rate (pitch) and a
// group whose volume scales it (music, effects, ...). However many voices sound at once, the
// output stays inside -1..1: a limiter lowers the sum when it would clip and lets it back up
// slowly, so a crowd of effects gets quieter instead of crackling. One group (the music) can be
// ducked: it dips while the others are loud.
//
// Not thread-safe: the caller serialises Play and Mix (Audio locks SDL's audio device).
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class Mixer {
public:
    using Samples = std::shared_ptr<const std::vector<float>>;
    using VoiceId = std::uint32_t;  // 0 is no voice

    // Starts `samples` now at `volume` (fixed) times `gain` (changeable); 0 when there is nothing to play.
    VoiceId Play(Samples samples, float volume = 1, int group = 0, bool loop = false, float pitch = 1, float gain = 1);
    // Changes a playing voice; gain changes glide over a few milliseconds (no clicks).
    void SetGain(VoiceId id, float gain);
    void SetPitch(VoiceId id, float pitch);
    void Stop(VoiceId id);  // fades out over a few milliseconds
    void StopAll();
    bool IsPlaying(VoiceId id) const;
    int VoiceCount() const { return static_cast<int>(voices_.size()); }

    void SetGroupVolume(int group, float volume);
    float GroupVolume(int group) const;
    // This group gets quieter while the others sound (the music under the effects).
    void SetDuckedGroup(int group) { duckedGroup_ = group; }
    // Muted, voices go on (music keeps its place) but the output is silence.
    void SetMuted(bool muted) { muted_ = muted; }
    bool muted() const { return muted_; }

    // Writes the next `count` samples of the mix to `out`.
    void Mix(float* out, int count);

private:
    struct Voice {
        VoiceId id;
        Samples samples;
        double position = 0;
        float pitch = 1;
        float volume = 1;
        float gain = 0, targetGain = 1;
        int group = 0;
        bool loop = false;
        bool stopping = false;
    };
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;

    std::vector<Voice> voices_;
    std::vector<float> groupVolumes_;
    std::vector<float> ducked_;  // the ducked group's share of a block
    int duckedGroup_ = -1;
    float duck_ = 1;
    VoiceId nextId_ = 1;
    bool muted_ = false;
    float outGain_ = 1;     // the mute glides too
    float limiterGain_ = 1;
};

}  // namespace platform
