/*
 * Reads a bank of sound recipes from JSON and turns a recipe into samples when it is asked for by
 * name. The Reflect methods list the fields, the codecs fill the structs from those lists, and
 * Check then reports values out of range. Samples runs no checks of its own, so the limits kept
 * here are what the synthesis relies on.
 */
#include "platform/audio/SoundBank.h"

#include <cmath>
#include <sstream>

namespace platform {
namespace {

// Past these a recipe is a typing slip, not a sound.
constexpr float kMaxSeconds = 60;
constexpr float kMaxFrequency = 20000;

// SoundLayer has no Reflect of its own, so its field list lives here and the synth header needs
// nothing from the scene code.
struct LayerFields {
    static void Reflect(TypeBuilder<SoundLayer>& t) {
        t.Field("wave", &SoundLayer::wave)
            .Field("start", &SoundLayer::start)
            .Field("duration", &SoundLayer::duration)
            .Field("freq", &SoundLayer::freq)
            .Field("volume", &SoundLayer::volume)
            .Field("attack", &SoundLayer::attack)
            .Field("curve", &SoundLayer::curve)
            .Field("vibrato", &SoundLayer::vibrato)
            .Field("notes", &SoundLayer::notes)
            .Field("step", &SoundLayer::step);
    }
};

// The table is built on the first call and shared by the later ones.
const TypeInfo& LayerInfo() {
    static const TypeInfo info = [] {
        TypeInfo i;
        i.name = "a sound layer";
        TypeBuilder<SoundLayer> b(i);
        LayerFields::Reflect(b);
        return i;
    }();
    return info;
}

// The scope is opened only for a failure and is still open when Fail runs, so the report can name
// the field.
void Check(LoadContext& ctx, const char* field, bool ok, const std::string& what) {
    if (ok) return;
    LoadScope s(ctx, field);
    ctx.Fail(what);
}

// Both ends count as inside; NaN and the infinities are out whatever the bounds.
bool Within(float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; }

}  // namespace

void SoundVolumes::Reflect(TypeBuilder<SoundVolumes>& t) {
    t.Field("music", &SoundVolumes::music).Field("effects", &SoundVolumes::effects).Field("ui", &SoundVolumes::ui);
}

void FieldCodec<SoundVolumes>::Read(const nlohmann::json& v, SoundVolumes& out, LoadContext& ctx) {
    ReadRecordFields(RecordInfo<SoundVolumes>(), &out, v, ctx);
    Check(ctx, "music", Within(out.music, 0, 1), "a volume goes from 0 to 1");
    Check(ctx, "effects", Within(out.effects, 0, 1), "a volume goes from 0 to 1");
    Check(ctx, "ui", Within(out.ui, 0, 1), "a volume goes from 0 to 1");
}

void SoundDef::Reflect(TypeBuilder<SoundDef>& t) {
    t.Field("name", &SoundDef::name)
        .Field("group", &SoundDef::group)
        .Field("volume", &SoundDef::volume)
        .Field("loop", &SoundDef::loop)
        .Field("layers", &SoundDef::layers);
}

void FieldCodec<SoundLayer>::Read(const nlohmann::json& v, SoundLayer& out, LoadContext& ctx) {
    // Starts from the defaults, so nothing that out held before is left in the result.
    out = SoundLayer{};
    ReadFields(LayerInfo(), &out, v, ctx, {});
    Check(ctx, "start", Within(out.start, 0, kMaxSeconds), "a layer starts 0 to 60 seconds into its sound");
    Check(ctx, "volume", Within(out.volume, 0, 4), "a layer's volume goes from 0 to 4");
    Check(ctx, "attack", Within(out.attack, 0, kMaxSeconds), "a layer's attack is 0 to 60 seconds");
    Check(ctx, "curve", Within(out.curve, 0, 16), "a layer's curve goes from 0 (held) to 16");
    Check(ctx, "vibrato", Within(out.vibrato.x, 0, 50) && Within(out.vibrato.y, 0, 12),
          "vibrato is [rate 0..50 Hz, depth 0..12 semitones]");
    // A plain layer uses duration and freq, a note track uses step and notes; the fields of the
    // other kind go unchecked because the synthesis doesn't use them.
    if (out.notes.empty()) {
        Check(ctx, "duration", Within(out.duration, 0.001f, kMaxSeconds), "a layer lasts 0.001 to 60 seconds");
        // The sweep raises to / from to a power, so neither end may be 0.
        Check(ctx, "freq", Within(out.freq.x, 1, kMaxFrequency) && Within(out.freq.y, 1, kMaxFrequency),
              "freq is [from, to] in Hz, each 1 to 20000");
        return;
    }
    Check(ctx, "step", Within(out.step, 0.01f, 10), "a note step lasts 0.01 to 10 seconds");
    std::istringstream words(out.notes);
    // NoteFrequency gives 0 for a rest and -1 for a word that is no note, so the test must let 0
    // through.
    for (std::string w; words >> w;)
        Check(ctx, "notes", NoteFrequency(w) >= 0,
              "\"" + w + "\" is not a note: a letter A-G, then # or b if sharp or flat, then an octave 0-8 (\"C#5\"), or - for a rest");
    // The start counts too: from 10 seconds in, 200 notes of 0.25 seconds end at exactly 60 and
    // pass, one more does not.
    Check(ctx, "notes", LayerLength(out) <= kMaxSeconds, "a note track lasts at most 60 seconds");
}

void FieldCodec<std::vector<SoundDef>>::Read(const nlohmann::json& v, std::vector<SoundDef>& out, LoadContext& ctx) {
    if (!v.is_array()) ctx.Fail("expected a list of sounds, found " + std::string(v.type_name()));
    out.clear();
    out.resize(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        LoadScope s(ctx, std::to_string(i));
        ReadRecordFields(RecordInfo<SoundDef>(), &out[i], v[i], ctx);
        Check(ctx, "name", !out[i].name.empty(), "a sound needs a name");
        // Each name is compared with those before it, so the report lands on the later of two
        // equal sounds.
        for (std::size_t j = 0; j < i; ++j) Check(ctx, "name", out[j].name != out[i].name, "a second sound named \"" + out[i].name + "\"");
        Check(ctx, "volume", Within(out[i].volume, 0, 4), "a sound's volume goes from 0 to 4");
        Check(ctx, "layers", !out[i].layers.empty(), "a sound needs at least one layer");
    }
}

void SoundBank::Reflect(TypeBuilder<SoundBank>& t) { t.Field("volumes", &SoundBank::volumes).Field("sounds", &SoundBank::sounds); }

// The pointer leads into the sounds vector and holds only until that vector changes.
const SoundDef* SoundBank::Find(std::string_view name) const {
    for (const SoundDef& s : sounds)
        if (s.name == name) return &s;
    return nullptr;
}

// Keeps what it makes in made_, so a later change to a recipe doesn't reach samples already made.
// Only the layers and the loop flag go into them; the sound's volume and group are left for the
// caller to apply.
Mixer::Samples SoundBank::Samples(std::string_view name) const {
    if (auto it = made_.find(name); it != made_.end()) return it->second;
    const SoundDef* def = Find(name);
    if (!def) return nullptr;
    SoundRecipe recipe{def->layers, def->loop};
    auto samples = std::make_shared<const std::vector<float>>(Synthesise(recipe));
    made_.emplace(std::string(name), samples);
    return samples;
}

}  // namespace platform
