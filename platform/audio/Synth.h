#pragma once
// The game's sounds are made here, in code, from short recipes: layers of tones and noise with
// pitch sweeps and envelopes, or note tracks for the music. Nothing is loaded from sound files.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Vector.h"

namespace platform {

// Every sound and the mixer's output run at this rate, mono.
inline constexpr int kAudioSampleRate = 44100;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// One layer of a sound. A tone sweeps its pitch from freq.x to freq.y Hz over its duration
// (exponentially, as the ear hears pitch); noise is low-passed at a cutoff that sweeps the same
// way. With `notes` the layer is a note track instead: each note lasts `step` seconds and gets
// the envelope on its own.
struct SoundLayer {
    Wave wave = Wave::Sine;
    float start = 0;        // seconds into the sound
    float duration = 0.2f;  // seconds (ignored for a note track)
    Vector2 freq{440, 440};
    float volume = 1;
    float attack = 0.005f;  // seconds of rise
    float curve = 2;        // the fall after the attack: (1 - t)^curve; 0 holds the level
    Vector2 vibrato{0, 0};  // rate in Hz, depth in semitones
    std::string notes;      // "C5 E5 G5 - A#4": names with octave, "-" a rest
    float step = 0.25f;     // seconds per note
};

struct SoundRecipe {
    std::vector<SoundLayer> layers;
    bool loop = false;  // a loop's length is that of its longest layer, ends joined without a click
};

// The frequency of a note name ("A4" = 440, "C#5", "Eb3"); 0 for a rest ("-"); -1 when the name
// is not a note.
float NoteFrequency(std::string_view name);
// The seconds a layer lasts.
float LayerLength(const SoundLayer& layer);
// The samples of a recipe at kAudioSampleRate. The same recipe gives the same samples.
std::vector<float> Synthesise(const SoundRecipe& recipe);

}  // namespace platform
