#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/audio/Synth.h"

using platform::Mixer;

namespace {

Mixer::Samples Tone(float amplitude, float seconds, float hz = 440) {
    auto s = std::make_shared<std::vector<float>>(static_cast<std::size_t>(seconds * platform::kAudioSampleRate));
    for (std::size_t i = 0; i < s->size(); ++i)
        (*s)[i] = amplitude * std::sin(6.2831853f * hz * static_cast<float>(i) / platform::kAudioSampleRate);
    return s;
}

std::vector<float> Mix(Mixer& m, float seconds) {
    std::vector<float> out(static_cast<std::size_t>(seconds * platform::kAudioSampleRate));
    // In device-sized blocks, as the sound card asks for it.
    for (std::size_t at = 0; at < out.size(); at += 1024)
        m.Mix(out.data() + at, static_cast<int>(std::min<std::size_t>(1024, out.size() - at)));
    return out;
}

float Peak(const std::vector<float>& v, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    float p = 0;
    for (std::size_t i = from; i < std::min(to, v.size()); ++i) p = std::max(p, std::fabs(v[i]));
    return p;
}

constexpr std::size_t Samples(float seconds) { return static_cast<std::size_t>(seconds * platform::kAudioSampleRate); }

TEST(Mixer, ACrowdOfLoudSoundsNeverClips) {
    Mixer m;
    // Forty full-scale tones started together, in phase: a plain sum would reach 40.
    for (int i = 0; i < 40; ++i) m.Play(Tone(1.0f, 0.3f), 1.0f);
    std::vector<float> out = Mix(m, 0.4f);
    EXPECT_LT(Peak(out), 0.9f);
    EXPECT_GT(Peak(out), 0.5f) << "still loud, only held under full scale";
    for (float v : out) ASSERT_TRUE(std::isfinite(v));
}

TEST(Mixer, AQuietSoundPassesUnsquashed) {
    Mixer m;
    m.Play(Tone(0.25f, 0.2f), 1.0f);
    std::vector<float> out = Mix(m, 0.2f);
    // Only the fixed headroom (0.8) applies: no limiting, no soft-clipping of a normal level.
    EXPECT_NEAR(Peak(out), 0.25f * 0.8f, 0.01f);
}

TEST(Mixer, MutedItIsSilentWhileVoicesRunOn) {
    Mixer m;
    Mixer::VoiceId music = m.Play(Tone(0.5f, 0.5f), 1.0f, 0, true);
    m.SetMuted(true);
    std::vector<float> muted = Mix(m, 1.0f);
    EXPECT_EQ(Peak(muted, Samples(0.01f)), 0.0f) << "silent once the short fade is over";
    EXPECT_TRUE(m.IsPlaying(music)) << "the loop goes on under the mute";
    m.Play(Tone(0.8f, 0.2f), 1.0f);  // an effect while muted is silent too
    EXPECT_EQ(Peak(Mix(m, 0.2f)), 0.0f);
    m.SetMuted(false);
    EXPECT_GT(Peak(Mix(m, 0.1f), Samples(0.01f)), 0.3f);
}

TEST(Mixer, OneShotsEndLoopsGoOnAndPitchSetsTheRate) {
    struct Case {
        bool loop;
        float pitch;
        float mixed;    // seconds mixed from a 0.2 s sound
        bool playing;   // still playing afterwards
    } cases[] = {
        {false, 1.0f, 0.19f, true},
        {false, 1.0f, 0.21f, false},
        {false, 2.0f, 0.11f, false},  // twice as fast: over in half the time
        {false, 0.5f, 0.35f, true},
        {true, 1.0f, 1.0f, true},
    };
    for (const Case& c : cases) {
        Mixer m;
        Mixer::VoiceId v = m.Play(Tone(0.3f, 0.2f), 1.0f, 0, c.loop, c.pitch);
        std::vector<float> out = Mix(m, c.mixed);
        EXPECT_EQ(m.IsPlaying(v), c.playing) << "loop " << c.loop << " pitch " << c.pitch << " after " << c.mixed;
        if (c.loop) {
            EXPECT_GT(Peak(out, Samples(0.8f)), 0.2f) << "a loop still sounds after its length";
        }
    }
}

TEST(Mixer, StopFadesOutAtOnceWithoutAStep) {
    Mixer m;
    Mixer::VoiceId v = m.Play(Tone(0.5f, 1.0f), 1.0f);
    Mix(m, 0.1f);
    m.Stop(v);
    std::vector<float> out = Mix(m, 0.05f);
    EXPECT_FALSE(m.IsPlaying(v));
    EXPECT_EQ(m.VoiceCount(), 0) << "a stopped voice is let go";
    EXPECT_EQ(Peak(out, Samples(0.01f)), 0.0f);
    // The first samples fall off gradually: no jump bigger than a tone's own slope allows.
    for (std::size_t i = 1; i < Samples(0.01f); ++i) EXPECT_LT(std::fabs(out[i] - out[i - 1]), 0.05f);
}

TEST(Mixer, GroupsScaleTheirSoundsAndTheMusicDucksUnderEffects) {
    Mixer m;
    m.SetGroupVolume(1, 0.5f);
    m.Play(Tone(0.4f, 0.2f), 1.0f, 1);
    EXPECT_NEAR(Peak(Mix(m, 0.2f)), 0.4f * 0.5f * 0.8f, 0.01f);

    Mixer d;
    d.SetDuckedGroup(0);
    d.Play(Tone(0.3f, 3.0f, 220), 1.0f, 0, true);
    float alone = Peak(Mix(d, 0.5f), Samples(0.3f));
    d.Play(Tone(0.5f, 0.6f, 880), 1.0f, 1);
    std::vector<float> under = Mix(d, 0.5f);
    d.Play(nullptr);  // no-op: nothing to play
    std::vector<float> after = Mix(d, 1.5f);
    // The effect alone peaks at 0.4; under it the mix is well below music + effect at full.
    EXPECT_LT(Peak(under, Samples(0.2f)), 0.8f * (0.5f + 0.3f) - 0.1f);
    EXPECT_NEAR(Peak(after, Samples(1.2f)), alone, 0.02f) << "the music comes back up";
}

}  // namespace
