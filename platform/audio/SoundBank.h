#pragma once
// The game's sounds as data: an asset {"type": "SoundBank", "volumes": {...}, "sounds": [...]}.
//   "volumes": {"music": 0.35, "effects": 0.9, "ui": 0.7}      (each 0..1)
//   "sounds": [{"name": "throw", "group": "effects", "volume": 0.8, "loop": false,
//               "layers": [{"wave": "noise", "duration": 0.2, "freq": [3000, 500]}]}]
// Layer fields (Synth.h): wave (sine, square, triangle, saw, noise), start, duration, freq
// [from, to] Hz, volume, attack, curve, vibrato [Hz, semitones], notes ("C5 E5 -"), step.
// A group's volume scales every sound of that kind; each sound's volume scales that sound.
// Samples are made from the recipes once, the first time the bank is asked for them.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/audio/Synth.h"
#include "platform/scene/Object.h"
#include "platform/scene/Registry.h"

namespace platform {

// The kinds of sound, each with its own volume. The mixer's group number is the enum value.
enum class SoundGroup { Music, Effects, Ui };
inline constexpr int kSoundGroupCount = 3;

template <>
struct EnumNames<SoundGroup> {
    static constexpr const char* names[] = {"music", "effects", "ui"};
};

struct SoundVolumes {
    float music = 0.35f;
    float effects = 0.9f;
    float ui = 0.7f;
    float Of(SoundGroup g) const { return g == SoundGroup::Music ? music : g == SoundGroup::Effects ? effects : ui; }
    static void Reflect(TypeBuilder<SoundVolumes>& t);
};
template <>
struct FieldCodec<SoundVolumes> {
    static void Read(const nlohmann::json& v, SoundVolumes& out, LoadContext& ctx);
};

struct SoundDef {
    std::string name;
    SoundGroup group = SoundGroup::Effects;
    float volume = 1;
    bool loop = false;
    std::vector<SoundLayer> layers;
    static void Reflect(TypeBuilder<SoundDef>& t);
};

template <>
struct EnumNames<Wave> {
    static constexpr const char* names[] = {"sine", "square", "triangle", "saw", "noise"};
};

// Layers are checked as they are read (lengths, pitches, notes), naming the spot of a fault.
template <>
struct FieldCodec<SoundLayer> {
    static void Read(const nlohmann::json& v, SoundLayer& out, LoadContext& ctx);
};
// Each sound has a name of its own and at least one layer.
template <>
struct FieldCodec<std::vector<SoundDef>> {
    static void Read(const nlohmann::json& v, std::vector<SoundDef>& out, LoadContext& ctx);
};

class SoundBank : public Object {
public:
    SoundVolumes volumes;
    std::vector<SoundDef> sounds;

    const SoundDef* Find(std::string_view name) const;
    // The samples of a sound (made on first use); null for an unknown name.
    Mixer::Samples Samples(std::string_view name) const;

    static void Reflect(TypeBuilder<SoundBank>& t);

private:
    mutable std::map<std::string, Mixer::Samples, std::less<>> made_;
};

}  // namespace platform
