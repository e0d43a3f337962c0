#pragma once
// One effect of a FeedbackPlayer's list. In data files an effect is an object naming its kind:
//   {"kind": "punchScale", "target": {"ref": "Body"}, "punch": [0.2, 0.2, 0.2], "duration": 0.3,
//    "vibrato": 10, "elasticity": 1}
//   {"kind": "flash", "target": {"ref": "Body"}, "color": "#ff4040", "duration": 0.2}
//   {"kind": "particles", "effect": {"template": "effects/BalloonPop"}, "offset": [0, 0.5, 0]}
//   {"kind": "cameraShake", "amplitude": 0.3, "duration": 0.3, "frequency": 25}
//   {"kind": "haptic", "duration": 0.05}
//   {"kind": "sound", "sound": "pop", "volume": 1}          (a sound of the sound bank)
// Every kind also takes "delay": seconds after Play before it starts (default 0).
#include <memory>
#include <string>

#include "platform/scene/FieldCodec.h"
#include "platform/scene/Registry.h"

namespace platform {

class FeedbackPlayer;
class Scene;

class Feedback {
public:
    virtual ~Feedback() = default;

    float delay = 0;  // seconds after Play before the effect starts

    // The kind's name in data files ("punchScale").
    virtual const char* kind() const = 0;
    // Starts the effect for `player` (its delay is over). Playing again restarts it.
    virtual void Play(FeedbackPlayer& player) = 0;
    // Stops the effect now and puts back what it changed; nothing to do by default.
    virtual void Reset() {}
    // Still changing something.
    virtual bool IsPlaying() const { return false; }
    // Fills the pools of what the kind spawns (see Component::WarmPools).
    virtual void WarmPools(Scene&) {}
    // The kind's registered fields (`return FieldsOf(*this);`): a pooled player copies them
    // when its pool takes it in and puts them back each time it comes out again.
    virtual RecordFields Fields() = 0;
    // Recycling (see Component::ResetForReuse): drops what the kind holds at run time beyond
    // its registered fields.
    virtual void ResetForReuse() {}

protected:
    // The fields every kind has.
    template <class K>
    static void ReflectCommon(TypeBuilder<K>& t) {
        t.Field("delay", static_cast<float K::*>(&Feedback::delay));
    }
};

// {"kind": ..., fields...}: makes the effect of that kind and reads its fields.
template <>
struct FieldCodec<std::unique_ptr<Feedback>> {
    static void Read(const nlohmann::json& v, std::unique_ptr<Feedback>& out, LoadContext& ctx);
};

}  // namespace platform
