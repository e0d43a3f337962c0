#pragma once
// The kinds of feedback effect (see Feedback.h for their data form).
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Vector.h"
#include "platform/effects/ColorTargets.h"
#include "platform/effects/Feedback.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"

namespace platform {

// Swings the local scale of `target` (the player's own transform when unset) out by `punch`
// and back to where it was.
class PunchScaleFeedback : public Feedback {
public:
    Ref<Transform> target;
    Vector3 punch{0.2f, 0.2f, 0.2f};
    float duration = 0.3f;
    int vibrato = 10;
    float elasticity = 1.0f;

    const char* kind() const override { return "punchScale"; }
    // A punch still swinging is first put back, so punches never add up to a drift.
    void Play(FeedbackPlayer& player) override;
    void Reset() override;
    bool IsPlaying() const override { return tween_.IsActive(); }
    void ResetForReuse() override;

    RecordFields Fields() override { return FieldsOf(*this); }
    static void Reflect(TypeBuilder<PunchScaleFeedback>& t);

private:
    Tween tween_;
    Ref<Transform> punched_;
    Vector3 restScale_;
};

// Sets a colour to `color` and fades it back to what it was over `duration`. The colour is
// that of `target` (a component with a colour, or the first such component of a scene object,
// see ColorTargets) unless code sets `access` directly.
class FlashFeedback : public Feedback {
public:
    Ref<Object> target;
    Color color = Color::white();
    float duration = 0.2f;
    ColorAccess access;  // set by code: wins over `target`

    const char* kind() const override { return "flash"; }
    // A flash still fading returns to the colour from before the first flash.
    void Play(FeedbackPlayer& player) override;
    void Reset() override;
    bool IsPlaying() const override { return tween_.IsActive(); }
    void ResetForReuse() override;

    RecordFields Fields() override { return FieldsOf(*this); }
    static void Reflect(TypeBuilder<FlashFeedback>& t);

private:
    Tween tween_;
    ColorAccess flashing_;
    Color original_;
};

// Spawns a copy of the `effect` template at the player's position plus `offset`, identity
// rotation, at the scene root. The copy lives on its own (a ParticleSystem removes itself).
class ParticleBurstFeedback : public Feedback {
public:
    Prefab effect;
    Vector3 offset;

    const char* kind() const override { return "particles"; }
    void Play(FeedbackPlayer& player) override;
    void WarmPools(Scene& scene) override;

    RecordFields Fields() override { return FieldsOf(*this); }
    static void Reflect(TypeBuilder<ParticleBurstFeedback>& t);
};

// Asks the camera rigs for a shake (CameraShake); Reset asks them to stop.
class CameraShakeFeedback : public Feedback {
public:
    float amplitude = 0.3f;
    float duration = 0.3f;
    float frequency = 25.0f;

    const char* kind() const override { return "cameraShake"; }
    void Play(FeedbackPlayer& player) override;
    void Reset() override;

    RecordFields Fields() override { return FieldsOf(*this); }
    static void Reflect(TypeBuilder<CameraShakeFeedback>& t);
};

// A haptic pulse of `duration` seconds (Haptics: the device's rumble or vibrator, where there is one).
class HapticFeedback : public Feedback {
public:
    float duration = 0.05f;

    const char* kind() const override { return "haptic"; }
    void Play(FeedbackPlayer& player) override;

    RecordFields Fields() override { return FieldsOf(*this); }
    static void Reflect(TypeBuilder<HapticFeedback>& t);
};

}  // namespace platform

namespace platform {

// Plays a sound of the sound bank by name, `volume` times its own volume.
class SoundFeedback : public Feedback {
public:
    std::string sound;
    float volume = 1;

    const char* kind() const override { return "sound"; }
    void Play(FeedbackPlayer& player) override;

    RecordFields Fields() override { return FieldsOf(*this); }
    static void Reflect(TypeBuilder<SoundFeedback>& t);
};

}  // namespace platform
