/*
 * Implements the feedback kinds and reads them from data. Read looks the "kind" string up in one
 * table, builds that effect and fills its registered fields; a FeedbackPlayer later calls Play on
 * it. Punch and flash hold a tween together with the value to restore, and their Reset restores it
 * only while that tween is active. Particles, shake, haptic and sound hand a request to another
 * system and keep no running state here.
 */
#include "platform/effects/Feedbacks.h"

#include <functional>
#include <utility>

#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/effects/CameraShake.h"
#include "platform/effects/FeedbackPlayer.h"
#include "platform/effects/Haptics.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/ValueTweens.h"

namespace platform {

void PunchScaleFeedback::ResetForReuse() {
    tween_ = Tween();
    punched_ = nullptr;
    restScale_ = {};
}

void FlashFeedback::ResetForReuse() {
    access = {};  // set by code, not authored
    tween_ = Tween();
    flashing_ = {};
    original_ = {};
}

// ---- punch scale --------------------------------------------------------------------------

void PunchScaleFeedback::Reflect(TypeBuilder<PunchScaleFeedback>& t) {
    ReflectCommon(t);
    t.Field("target", &PunchScaleFeedback::target)
        .Field("punch", &PunchScaleFeedback::punch)
        .Field("duration", &PunchScaleFeedback::duration, Range{0, 60})
        .Field("vibrato", &PunchScaleFeedback::vibrato, Range{0, 100})
        .Field("elasticity", &PunchScaleFeedback::elasticity, Range{0, 1});
}

void PunchScaleFeedback::Play(FeedbackPlayer& player) {
    // Must run before the scale is read below. With a rest scale of 1 and a swing now at 1.15,
    // reading first would save 1.15 as the new rest scale.
    Reset();
    Transform& t = target ? *target : player.transform();
    // Remembers the transform really used, since target may be unset or may change before Reset.
    punched_ = Ref<Transform>(&t);
    restScale_ = t.localScale();
    tween_ = PunchScale(t, punch, duration, vibrato, elasticity);
}

void PunchScaleFeedback::Reset() {
    // After the punch has ended nothing is written, so a scale set since then by other code
    // survives.
    if (!tween_.IsActive()) return;
    tween_.Kill();
    // The reference gives null once the transform is gone, and then there is nothing to restore.
    if (Transform* t = punched_.get()) t->setLocalScale(restScale_);
}

// ---- flash --------------------------------------------------------------------------------

void FlashFeedback::Reflect(TypeBuilder<FlashFeedback>& t) {
    ReflectCommon(t);
    t.Field("target", &FlashFeedback::target).Field("color", &FlashFeedback::color).Field("duration", &FlashFeedback::duration, Range{0, 60});
}

void FlashFeedback::Play(FeedbackPlayer& player) {
    // The fade is tied to the component whose colour it changes; the player is the owner only when
    // code supplied the accessors.
    const Object* owner = &player;
    ColorAccess a = access;
    if (!a) {
        Object* o = target.get();
        if (auto* c = dynamic_cast<Component*>(o)) {
            a = ColorTargets::For(*c);
            owner = c;
        } else if (auto* obj = dynamic_cast<SceneObject*>(o)) {
            Component* found = nullptr;
            a = ColorTargets::For(*obj, &found);
            owner = found;
        }
    }
    // One check covers an unset target, an object of another type and a target without a colour.
    // It also keeps a null owner from being dereferenced below, because found stays null only when
    // no access came back.
    if (!a) {
        Log::Warning("FeedbackPlayer: a flash has no colour to change (its target is unset, destroyed or has no colour)", &player);
        return;
    }
    // During a fade the getter would return a blend of the flash colour and the old one, so the
    // saved colour is kept and read afresh only when no fade is running.
    if (tween_.IsActive()) {
        tween_.Kill();
    } else {
        original_ = a.get();
    }
    flashing_ = a;
    a.set(color);
    tween_ = ColorTo(*owner, a.get, a.set, original_, duration);
}

void FlashFeedback::Reset() {
    if (!tween_.IsActive()) return;
    tween_.Kill();
    flashing_.set(original_);
}

// ---- particles, shake, haptics -----------------------------------------------------------

void ParticleBurstFeedback::Reflect(TypeBuilder<ParticleBurstFeedback>& t) {
    ReflectCommon(t);
    t.Field("effect", &ParticleBurstFeedback::effect).Field("offset", &ParticleBurstFeedback::offset);
}

void ParticleBurstFeedback::Play(FeedbackPlayer& player) {
    if (!effect) {
        Log::Warning("FeedbackPlayer: a particle burst has no effect template", &player);
        return;
    }
    // The offset is added along world axes, so turning the player does not turn it: a player at
    // (2, 1, 0) with offset (0, 0.5, 0) bursts at (2, 1.5, 0).
    Vector3 at = player.transform().position() + offset;
    Quaternion none = Quaternion::identity();
    effect.Spawn(player.gameObject().scene(), &at, &none, nullptr);  // bursts come from a pool
}

void ParticleBurstFeedback::WarmPools(Scene& scene) {
    constexpr int kBurstsInPlay = 3;  // a player's bursts overlapping (a burst outlives its cause)
    if (effect) effect.Prewarm(scene, kBurstsInPlay);
}

void CameraShakeFeedback::Reflect(TypeBuilder<CameraShakeFeedback>& t) {
    ReflectCommon(t);
    t.Field("amplitude", &CameraShakeFeedback::amplitude)
        .Field("duration", &CameraShakeFeedback::duration, Range{0, 60})
        .Field("frequency", &CameraShakeFeedback::frequency, Range{0, 1000});
}

void CameraShakeFeedback::Play(FeedbackPlayer&) { CameraShake::Shake({amplitude, duration, frequency}); }
// The stop request names no sender, so it goes to every listening rig whoever asked for the shake.
void CameraShakeFeedback::Reset() { CameraShake::Stop(); }

void HapticFeedback::Reflect(TypeBuilder<HapticFeedback>& t) {
    ReflectCommon(t);
    t.Field("duration", &HapticFeedback::duration, Range{0, 10});
}

void HapticFeedback::Play(FeedbackPlayer&) { Haptics::Pulse(duration); }

void SoundFeedback::Reflect(TypeBuilder<SoundFeedback>& t) {
    ReflectCommon(t);
    t.Field("sound", &SoundFeedback::sound).Field("volume", &SoundFeedback::volume);
}

void SoundFeedback::Play(FeedbackPlayer&) { Audio::Main().Play(sound, volume); }

// ---- reading ------------------------------------------------------------------------------

namespace {

struct Kind {
    const char* name;
    std::unique_ptr<Feedback> (*read)(const nlohmann::json& v, LoadContext& ctx);
};

template <class K>
Kind KindOf(const char* name) {
    return {name, [](const nlohmann::json& v, LoadContext& ctx) -> std::unique_ptr<Feedback> {
                auto made = std::make_unique<K>();
                // No Reflect here registers "kind" as a field, so the key is named separately to
                // ReadFields.
                ReadFields(RecordInfo<K>(), made.get(), v, ctx, {"kind"});
                return made;
            }};
}

// A new kind needs a row here to be readable from data, with the same name as its kind() returns.
// The row order is also the order in the error messages.
const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> kinds = {
        KindOf<PunchScaleFeedback>("punchScale"), KindOf<FlashFeedback>("flash"),
        KindOf<ParticleBurstFeedback>("particles"), KindOf<CameraShakeFeedback>("cameraShake"),
        KindOf<HapticFeedback>("haptic"), KindOf<SoundFeedback>("sound"),
    };
    return kinds;
}

}  // namespace

void FieldCodec<std::unique_ptr<Feedback>>::Read(const nlohmann::json& v, std::unique_ptr<Feedback>& out, LoadContext& ctx) {
    std::string names;
    for (const Kind& k : Kinds()) names += (names.empty() ? "" : ", ") + std::string(k.name);
    // The lines below read v["kind"] as a string without checking again, so they depend on Fail
    // not returning.
    if (!v.is_object() || !v.contains("kind") || !v["kind"].is_string())
        ctx.Fail("a feedback effect is {\"kind\": ..., fields...} with a kind of " + names);
    const std::string kind = v["kind"].get<std::string>();
    for (const Kind& k : Kinds()) {
        if (kind != k.name) continue;
        out = k.read(v, ctx);
        return;
    }
    LoadScope s(ctx, "kind");
    ctx.Fail("unknown feedback kind \"" + kind + "\" (kinds: " + names + ")");
}

}  // namespace platform
