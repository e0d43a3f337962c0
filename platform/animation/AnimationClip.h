#pragma once
// An animation clip as data: keyframe tracks that move transforms below the animator (named by
// path) and events that call a method by name at moments of the clip. Clips live inside an
// AnimatorController file (see AnimatorController.h for the whole format):
//   "walk": {"length": 0.8, "loop": true,
//            "tracks": [{"path": "Body/LegL", "property": "localEulerAngles",
//                        "keys": [{"time": 0, "value": [25, 0, 0]}, {"time": 0.4, "value": [-25, 0, 0]},
//                                 {"time": 0.8, "value": [25, 0, 0]}]}],
//            "events": [{"time": 0.4, "method": "Step", "arg": 1}]}
// Values between keys are linear; before the first key the first value holds, after the last key
// the last. "length" may be left out: it is then the time of the last key or event. A track with
// "relative": true holds offsets from the rest pose (added to a position or to Euler angles,
// multiplied into a scale), so a clip fits characters whose parts rest in different places.
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Vector.h"
#include "platform/scene/FieldCodec.h"

namespace platform {

// What a track moves on its transform.
enum class AnimatedProperty { LocalPosition, LocalEulerAngles, LocalScale };

template <>
struct EnumNames<AnimatedProperty> {
    static constexpr const char* names[] = {"localPosition", "localEulerAngles", "localScale"};
};

struct Keyframe {
    float time = 0;
    Vector3 value;
};

struct AnimationTrack {
    std::string path;  // from the animator's object: "" is the object itself, "Body/ArmL" a descendant
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    std::vector<Keyframe> keys;  // at least one; times strictly rising
    bool relative = false;       // keys are offsets from the rest value

    // Linear between keys; the first value before the first key, the last after the last key.
    Vector3 Sample(float time) const;
    // The value to write at `time` for a property whose rest value is `rest`.
    Vector3 Evaluate(float time, Vector3 rest) const;
};

// A call at a moment of the clip; "arg" fills whichever argument the method takes.
struct AnimationEvent {
    float time = 0;
    std::string method;
    AuthoredArg arg;
};

struct AnimationClip {
    std::string name;
    float length = 0;  // seconds, above 0
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;  // in time order

    // The time within the clip `stateTime` seconds after it began: wraps when looping, stays at
    // the end otherwise.
    float ClipTime(double stateTime) const;

    // Calls fn(event) for each event passed while the state time moves from `from` to `to`:
    // from < t <= to, and t == from too when `includeStart` (the first step after entering).
    // A looping clip passes its events once per loop; fn returns false to stop early.
    template <class F>
    void ForEachEventBetween(double from, double to, bool includeStart, F&& fn) const {
        if (events.empty() || to < from) return;
        auto passed = [&](double t) { return (t > from || (includeStart && t == from)) && t <= to; };
        if (!loop) {
            for (const AnimationEvent& e : events)
                if (passed(e.time) && !fn(e)) return;
            return;
        }
        const double len = length;
        for (double base = std::floor(from / len) * len; base <= to; base += len)
            for (const AnimationEvent& e : events)
                if (passed(base + e.time) && !fn(e)) return;
    }
};

// A clip read from its JSON object (`name` is the key it stands under).
template <>
struct FieldCodec<AnimationClip> {
    static void Read(const nlohmann::json& v, AnimationClip& out, LoadContext& ctx);
};

}  // namespace platform
