#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>

namespace platform {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// A small fixed noise generator: the same sound every run, on every standard library.
struct Noise {
    std::uint32_t state = 0x9e3779b9u;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

float Oscillator(Wave wave, double phase, Noise& noise) {
    double p = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine: return static_cast<float>(std::sin(kTwoPi * p));
        // Square and saw are softened a little: the bare shapes buzz on a phone speaker.
        case Wave::Square: return static_cast<float>(std::tanh(4.0 * std::sin(kTwoPi * p)) * 0.8);
        case Wave::Triangle: return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
        case Wave::Saw: return static_cast<float>((2 * p - 1) * 0.8);
        case Wave::Noise: return noise.Next();
    }
    return 0;
}

float Envelope(const SoundLayer& l, double t, double length, bool loop) {
    if (t < 0 || t >= length) return 0;
    double rise = l.attack > 0 ? std::min(1.0, t / l.attack) : 1.0;
    double fall = l.curve > 0 ? std::pow(1.0 - t / length, l.curve) : 1.0;
    // A held layer still closes over its last 5 ms so it never ends on a step.
    double close = loop ? 1.0 : std::min(1.0, (length - t) / 0.005);
    return static_cast<float>(rise * fall * close);
}

// Adds one tone or noise run of `length` seconds from `from` Hz to `to` Hz at sample `at`.
// A loop's held layer keeps its level to the end: the start follows on without a gap.
void AddRun(std::vector<float>& out, std::size_t at, const SoundLayer& l, double length, float from, float to,
            Noise& noise, bool loop) {
    std::size_t n = static_cast<std::size_t>(length * kAudioSampleRate);
    double phase = 0, low = 0;
    for (std::size_t i = 0; i < n && at + i < out.size(); ++i) {
        double t = static_cast<double>(i) / kAudioSampleRate;
        double f = from * std::pow(static_cast<double>(to) / from, t / length);
        if (l.vibrato.x > 0) f *= std::pow(2.0, l.vibrato.y * std::sin(kTwoPi * l.vibrato.x * t) / 12.0);
        float v;
        if (l.wave == Wave::Noise) {
            // One-pole low-pass at the swept cutoff.
            double a = 1.0 - std::exp(-kTwoPi * f / kAudioSampleRate);
            low += a * (noise.Next() - low);
            v = static_cast<float>(low * 1.6);
        } else {
            phase += f / kAudioSampleRate;
            v = Oscillator(l.wave, phase, noise);
        }
        out[at + i] += v * l.volume * Envelope(l, t, length, loop);
    }
}

std::vector<std::string> Words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

}  // namespace

float NoteFrequency(std::string_view name) {
    if (name == "-") return 0;
    if (name.size() < 2) return -1;
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    char letter = name[0];
    if (letter < 'A' || letter > 'G') return -1;
    int semitone = kSemitone[letter - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') semitone += 1, ++i;
    else if (name[i] == 'b') semitone -= 1, ++i;
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') return -1;
    int octave = name[i] - '0';
    int fromA4 = semitone - 9 + (octave - 4) * 12;
    return static_cast<float>(440.0 * std::pow(2.0, fromA4 / 12.0));
}

float LayerLength(const SoundLayer& layer) {
    if (layer.notes.empty()) return layer.start + layer.duration;
    return layer.start + layer.step * static_cast<float>(Words(layer.notes).size());
}

std::vector<float> Synthesise(const SoundRecipe& recipe) {
    float length = 0;
    for (const SoundLayer& l : recipe.layers) length = std::max(length, LayerLength(l));
    std::vector<float> out(static_cast<std::size_t>(std::lround(static_cast<double>(length) * kAudioSampleRate)), 0.0f);
    Noise noise;
    for (const SoundLayer& l : recipe.layers) {
        std::size_t at = static_cast<std::size_t>(l.start * kAudioSampleRate);
        if (l.notes.empty()) {
            AddRun(out, at, l, l.duration, l.freq.x, l.freq.y, noise, recipe.loop);
            continue;
        }
        std::size_t stepSamples = static_cast<std::size_t>(l.step * kAudioSampleRate);
        for (const std::string& w : Words(l.notes)) {
            float f = NoteFrequency(w);
            if (f > 0) AddRun(out, at, l, l.step, f, f, noise, false);
            at += stepSamples;
        }
    }
    return out;
}

}  // namespace platform
