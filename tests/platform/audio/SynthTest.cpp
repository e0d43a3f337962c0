/*
 * Tests the making of samples from sound recipes without any audio output. Pitch is judged by
 * counting sign changes, loudness by the largest absolute sample, and length by the number of
 * samples at kAudioSampleRate.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/Synth.h"

using namespace platform;

namespace {

// Two special results are kept apart: 0 is a rest, written "-", and -1 is a name that is not a
// note. Letters must be capitals, one sharp or flat is allowed, and C9 is already out of range.
TEST(Synth, NoteNamesGiveTheirPitch) {
    struct Case {
        const char* name;
        float hz;
    } cases[] = {
        {"A4", 440.0f}, {"A5", 880.0f}, {"C4", 261.63f}, {"C#5", 554.37f}, {"Eb3", 155.56f},
        {"B0", 30.87f}, {"C8", 4186.0f}, {"-", 0.0f},   {"H4", -1},       {"C9", -1},
        {"C", -1},      {"c4", -1},      {"C##4", -1},   {"", -1},
    };
    for (const Case& c : cases) EXPECT_NEAR(NoteFrequency(c.name), c.hz, 0.02f) << c.name;
}

// Counts sign changes between neighbours within the range, with zero taken as positive. Dividing
// by the seconds and by 2 gives the frequency: 43 changes in 0.1 s are 215 Hz.
int ZeroCrossings(const std::vector<float>& s, std::size_t from, std::size_t to) {
    int n = 0;
    for (std::size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
}

// The second layer starts at 1.0 and lasts 0.5, which gives 1.5 s in all. The pitch moves during
// each measured tenth, so the expected means lie a little inside the ends of 200 and 800 Hz.
TEST(Synth, ASweepRisesAndTheLongestLayerSetsTheLength) {
    SoundLayer sweep;
    sweep.duration = 1.0f;
    sweep.freq = {200, 800};
    sweep.curve = 0;
    SoundLayer late;
    late.start = 1.0f;
    late.duration = 0.5f;
    std::vector<float> s = Synthesise({{sweep, late}});
    ASSERT_EQ(s.size(), static_cast<std::size_t>(1.5 * kAudioSampleRate));
    const std::size_t tenth = kAudioSampleRate / 10;
    // Two crossings per cycle: ~200 Hz at the start, ~800 Hz at the end of the sweep.
    EXPECT_NEAR(ZeroCrossings(s, 0, tenth) / 0.1 / 2, 215, 25);
    EXPECT_NEAR(ZeroCrossings(s, 9 * tenth, 10 * tenth) / 0.1 / 2, 760, 60);
    EXPECT_EQ(Synthesise({{sweep, late}}), s) << "the same recipe makes the same sound";
}

// Three entries of 0.2 s make 0.6 s, with the rest in the middle third.
TEST(Synth, ANoteTrackPlaysEachNoteInItsStepAndRestsAreSilent) {
    SoundLayer track;
    track.wave = Wave::Triangle;
    track.notes = "A4 - A5";
    track.step = 0.2f;
    std::vector<float> s = Synthesise({{track}});
    ASSERT_EQ(s.size(), static_cast<std::size_t>(0.6 * kAudioSampleRate));
    const std::size_t step = static_cast<std::size_t>(0.2 * kAudioSampleRate);
    auto peak = [&](std::size_t from, std::size_t to) {
        float p = 0;
        for (std::size_t i = from; i < to; ++i) p = std::max(p, std::fabs(s[i]));
        return p;
    };
    EXPECT_GT(peak(0, step), 0.5f);
    EXPECT_EQ(peak(step, 2 * step), 0.0f) << "the rest";
    EXPECT_NEAR(ZeroCrossings(s, 2 * step, 3 * step) / 0.2 / 2, 880, 30);
}

TEST(Synth, EveryLayerEndsAtSilenceUnlessItLoops) {
    SoundLayer held;
    held.duration = 0.1f;
    held.curve = 0;  // held at full level
    held.attack = 0;
    std::vector<float> once = Synthesise({{held}, false});
    EXPECT_LT(std::fabs(once.back()), 0.01f) << "a one-shot closes: no click at its end";
    std::vector<float> loop = Synthesise({{held}, true});
    float biggest = 0;
    // Looks at 200 samples because a single one may lie near a zero crossing of the wave even at
    // full level.
    for (std::size_t i = loop.size() - 200; i < loop.size(); ++i) biggest = std::max(biggest, std::fabs(loop[i]));
    EXPECT_GT(biggest, 0.9f) << "a loop keeps its level to the joint";
}

}  // namespace
