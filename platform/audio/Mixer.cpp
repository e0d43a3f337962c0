/*
 * Sums the playing voices into mono float blocks. Control calls mostly set targets, and Mix moves
 * towards them sample by sample, so changes don't click. Within a block, voices are summed first,
 * with the ducked group kept apart; the loudness of the others then sets the dip, and the limiter
 * and mute act on the total. Nothing here locks, so callers must keep control calls and Mix from
 * overlapping.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/Synth.h"

namespace platform {
namespace {

constexpr float kGlide = 1.0f / (0.004f * kAudioSampleRate);     // gain steps reach their target in ~4 ms
constexpr float kCeiling = 0.89f;                                // the limiter keeps the sum under this
constexpr float kRelease = 1.0f / (0.25f * kAudioSampleRate);    // and lets it back up over ~0.25 s
constexpr float kHeadroom = 0.8f;                                // one full-scale sound leaves room for more
constexpr float kDuckDepth = 0.45f;                              // the ducked group goes down to this under loud effects

// Stops exactly at the target instead of overshooting. Removing a stopped voice depends on its
// gain truly reaching 0.
float Approach(float value, float target, float step) {
    if (value < target) return std::min(target, value + step);
    return std::max(target, value - step);
}

}  // namespace

Mixer::VoiceId Mixer::Play(Samples samples, float volume, int group, bool loop, float pitch, float gain) {
    if (!samples || samples->empty() || !(pitch > 0)) return 0;
    Voice v;
    v.id = nextId_++;
    // 0 means "no voice", so the counter skips it when it wraps round.
    if (nextId_ == 0) nextId_ = 1;
    v.samples = std::move(samples);
    v.pitch = pitch;
    v.volume = std::max(0.0f, volume);
    v.gain = v.targetGain = std::max(0.0f, gain);  // a new sound starts at once: its own attack shapes it
    v.group = std::max(0, group);
    v.loop = loop;
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

Mixer::Voice* Mixer::Find(VoiceId id) {
    for (Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

const Mixer::Voice* Mixer::Find(VoiceId id) const { return const_cast<Mixer*>(this)->Find(id); }

// A stopping voice ignores new gains; otherwise its fade could turn back and it would never be
// removed.
void Mixer::SetGain(VoiceId id, float gain) {
    if (Voice* v = Find(id); v && !v->stopping) v->targetGain = std::max(0.0f, gain);
}

void Mixer::SetPitch(VoiceId id, float pitch) {
    if (Voice* v = Find(id); v && pitch > 0) v->pitch = pitch;
}

// The voice stays in the list until Mix has faded it to 0, though IsPlaying is false at once.
void Mixer::Stop(VoiceId id) {
    if (Voice* v = Find(id)) {
        v->stopping = true;
        v->targetGain = 0;
    }
}

void Mixer::StopAll() {
    for (Voice& v : voices_) {
        v.stopping = true;
        v.targetGain = 0;
    }
}

bool Mixer::IsPlaying(VoiceId id) const {
    const Voice* v = Find(id);
    return v && !v->stopping;
}

void Mixer::SetGroupVolume(int group, float volume) {
    if (group < 0) return;
    // Groups skipped over by the growth get 1, the same volume GroupVolume gives an unknown group.
    if (static_cast<std::size_t>(group) >= groupVolumes_.size()) groupVolumes_.resize(group + 1, 1.0f);
    groupVolumes_[group] = std::clamp(volume, 0.0f, 1.0f);
}

float Mixer::GroupVolume(int group) const {
    return group >= 0 && static_cast<std::size_t>(group) < groupVolumes_.size() ? groupVolumes_[group] : 1.0f;
}

void Mixer::Mix(float* out, int count) {
    if (count <= 0) return;
    std::fill(out, out + count, 0.0f);
    ducked_.assign(static_cast<std::size_t>(count), 0.0f);
    for (Voice& v : voices_) {
        float* into = v.group == duckedGroup_ ? ducked_.data() : out;
        const std::vector<float>& s = *v.samples;
        const double size = static_cast<double>(s.size());
        const float level = GroupVolume(v.group) * v.volume;
        for (int i = 0; i < count; ++i) {
            if (v.position >= size) {
                if (!v.loop) break;
                // Keeps the fraction, so a loop stays in step at any pitch: with 100 samples,
                // position 100.5 becomes 0.5.
                v.position = std::fmod(v.position, size);
            }
            // Linear interpolation between neighbours: pitch changes stay smooth.
            std::size_t a = static_cast<std::size_t>(v.position);
            // The last sample of a loop blends into the first, hiding the seam; a one-shot's last
            // sample blends with itself, which avoids reading past the end.
            std::size_t b = a + 1 < s.size() ? a + 1 : (v.loop ? 0 : a);
            float frac = static_cast<float>(v.position - static_cast<double>(a));
            float sample = s[a] + (s[b] - s[a]) * frac;
            v.gain = Approach(v.gain, v.targetGain, kGlide);
            into[i] += sample * v.gain * level;
            v.position += v.pitch;
        }
    }
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [](const Voice& v) {
                                     // A loop ends only by being stopped; a one-shot also goes
                                     // once its position passes the end.
                                     return (v.stopping && v.gain <= 0) || (!v.loop && v.position >= static_cast<double>(v.samples->size()));
                                 }),
                  voices_.end());
    // How loud the rest is over this block sets how far the ducked group dips.
    double energy = 0;
    // The ducked group isn't in `out` yet, so it can't duck itself.
    for (int i = 0; i < count; ++i) energy += static_cast<double>(out[i]) * out[i];
    float loudness = static_cast<float>(std::sqrt(energy / count));
    // A loudness of 0.1 gives a target of 0.75; from 0.22 upwards the floor of 0.45 holds.
    float duckTarget = std::max(kDuckDepth, 1.0f - 2.5f * loudness);
    for (int i = 0; i < count; ++i) {
        // Falling from 1 to 0.45 takes about 9 ms, and climbing back about 0.14 s, so the dip is
        // quick but the return isn't heard as a jump.
        duck_ = duck_ > duckTarget ? std::max(duckTarget, duck_ - kGlide * 0.25f) : std::min(duckTarget, duck_ + kRelease);
        float x = (out[i] + ducked_[i] * duck_) * kHeadroom;
        float level = std::fabs(x) * limiterGain_;
        // For a peak of 1.6 the gain drops to about 0.556, which brings that sample to 0.89. The
        // division is never by zero, as `level` is above the ceiling here.
        if (level > kCeiling) limiterGain_ = kCeiling / std::fabs(x);  // down at once
        else limiterGain_ = std::min(1.0f, limiterGain_ + kRelease);  // back up slowly
        x *= limiterGain_;
        // Muting comes last, so voices, ducking and limiter keep running and the sound returns
        // where it would have been.
        outGain_ = Approach(outGain_, muted_ ? 0.0f : 1.0f, kGlide);
        out[i] = x * outGain_;
    }
}

}  // namespace platform
