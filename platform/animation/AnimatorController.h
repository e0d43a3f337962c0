#pragma once
// An animator controller: parameters, states that each play one clip, transitions between them
// on conditions, and the clips themselves. One asset file per controller, e.g.
// assets/animation/Player.json:
//
//   {"type": "AnimatorController",
//    "parameters": [{"name": "speed", "type": "float", "default": 0},
//                   {"name": "grounded", "type": "bool", "default": true},
//                   {"name": "damage", "type": "trigger"}],
//    "defaultState": "Idle",
//    "states": [{"name": "Idle", "clip": "idle"},
//               {"name": "Walk", "clip": "walk", "speed": 0.2, "speedParameter": "speed"},
//               {"name": "Hit", "clip": "hit"}],
//    "transitions": [
//      {"from": "Idle", "to": "Walk", "conditions": [{"float": "speed", "greater": 0.1}], "duration": 0.15},
//      {"from": "Walk", "to": "Idle", "conditions": [{"float": "speed", "less": 0.1}], "duration": 0.15},
//      {"from": "*", "to": "Hit", "conditions": [{"trigger": "damage"}]},
//      {"from": "Hit", "to": "Idle", "exitTime": 1, "duration": 0.1}],
//    "clips": {"idle": {...}, "walk": {...}, "hit": {...}}}     (clip format: AnimationClip.h)
//
// parameters   "type" is float, bool or trigger; "default" (number or true/false) is the starting
//              value (0 / false); triggers start unset.
// defaultState the state entered first; left out: the first state.
// states       "clip" names a clip (left out: a one-second state that moves nothing); "speed"
//              multiplies the playback rate, and so does the float "speedParameter" when given.
// transitions  checked once per frame, "*" (any state) transitions first, then those of the
//              current state, each list in file order; the first that holds is taken.
//              "conditions" all must hold: {"trigger": p} (set), {"bool": p, "equals": true},
//              {"float": p, "greater": x} or {"float": p, "less": x}. "exitTime" (normalized
//              time of the current state: 1 = one play of its clip) must also have been reached
//              when given; a transition needs conditions or an exit time. Taking a transition
//              resets the triggers its conditions use. "duration" cross-fades over that many
//              seconds (default 0: a cut). "canTransitionToSelf" (default false) lets a "*"
//              transition restart the state it leads to.
// Every clip property that some clip animates is written every frame: by the current state's
// clip when it has a track for it, otherwise back to its rest value (what it was when the
// animator first bound the object).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Object.h"
#include "platform/scene/Registry.h"

namespace platform {

enum class AnimatorParameterType { Float, Bool, Trigger };

template <>
struct EnumNames<AnimatorParameterType> {
    static constexpr const char* names[] = {"float", "bool", "trigger"};
};

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    bool defaultBool = false;
};

struct AnimatorCondition {
    enum class Mode { TriggerSet, BoolEquals, FloatGreater, FloatLess };
    std::string parameter;
    Mode mode = Mode::TriggerSet;
    float threshold = 0;  // FloatGreater / FloatLess
    bool value = true;    // BoolEquals
    int parameterIndex = -1;
};

struct AnimatorState {
    std::string name;
    std::string clip;  // empty: plays nothing for one second
    float speed = 1;
    std::string speedParameter;  // empty: none
    int clipIndex = -1;
    int speedParameterIndex = -1;
};

struct AnimatorTransition {
    std::string from;  // a state name, or AnimatorController::kAnyState
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  // normalized time of the state being left
    float duration = 0;  // cross-fade seconds
    bool canTransitionToSelf = false;
    int fromState = -1;  // -1: any state
    int toState = -1;

    bool fromAnyState() const { return fromState < 0; }
};

class AnimatorController;

// One top-level part of a controller file; reading it re-checks the names across the parts read
// so far, so a broken name is reported at load with the file and the spot.
template <class T>
struct AnimatorControllerPart {
    explicit AnimatorControllerPart(AnimatorController* o) : owner(o) {}
    AnimatorController* owner;
    T value{};
    bool read = false;
};

// The clips of a controller by name: {"walk": {...}, "idle": {...}} in the file.
struct AnimationClipSet {
    std::vector<AnimationClip> clips;
};

class AnimatorController : public Object {
public:
    static constexpr std::string_view kAnyState = "*";

    // A property that some clip animates: where (path below the animator) and which.
    struct Binding {
        std::string path;
        AnimatedProperty property;
    };

    AnimatorController();

    const std::vector<AnimatorParameter>& parameters() const { return parameters_.value; }
    const std::vector<AnimatorState>& states() const { return states_.value; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_.value; }
    const std::vector<AnimationClip>& clips() const { return clips_.value.clips; }
    // Index of the state entered first.
    int defaultState() const { return defaultIndex_; }

    // Indexes by name, -1 when there is none.
    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;
    int FindClip(std::string_view name) const;
    // The clip a state plays, or nullptr for an empty state.
    const AnimationClip* ClipOf(int state) const;

    // Every (path, property) that some clip animates, in order of first appearance.
    const std::vector<Binding>& bindings() const { return bindings_; }
    // The track of `clip` that animates binding `binding`, or -1 when the clip leaves it alone.
    int TrackFor(int clip, int binding) const;

    // Resolves every name with the parts that are missing taken as empty. Empty when the
    // controller is usable; otherwise what is wrong. The Animator calls it before first use.
    std::string Finish();

    // A controller from JSON in the file format above ("type" may be left out); throws
    // ContentError naming `source` and the spot. For tests and tools; files go through Resources.
    static std::unique_ptr<AnimatorController> FromJson(const nlohmann::json& doc, const std::string& source);

    // The file the controller came from, for messages.
    std::string file() const;

    static void Reflect(TypeBuilder<AnimatorController>& t);

private:
    template <class T, class E>
    friend struct FieldCodec;

    struct Fault {
        const void* part = nullptr;     // the part it lies in
        std::vector<std::string> path;  // spot inside that part
        std::string message;
    };
    // Resolves names across the parts read (all parts when `strict`); the first fault, if any.
    std::optional<Fault> Resolve(bool strict);
    // After a part is read: fails through `ctx` on a name that does not resolve.
    void Link(const void* justRead, LoadContext& ctx);
    void BuildBindings();

    AnimatorControllerPart<std::vector<AnimatorParameter>> parameters_{this};
    AnimatorControllerPart<std::string> defaultState_{this};
    AnimatorControllerPart<std::vector<AnimatorState>> states_{this};
    AnimatorControllerPart<std::vector<AnimatorTransition>> transitions_{this};
    AnimatorControllerPart<AnimationClipSet> clips_{this};
    int defaultIndex_ = 0;
    std::vector<Binding> bindings_;
    std::vector<std::vector<int>> trackFor_;  // [clip][binding]
    std::string source_;                      // set by FromJson
    bool finished_ = false;
    std::string problem_;
};

template <>
struct FieldCodec<AnimatorParameter> {
    static void Read(const nlohmann::json& v, AnimatorParameter& out, LoadContext& ctx);
};
template <>
struct FieldCodec<AnimatorCondition> {
    static void Read(const nlohmann::json& v, AnimatorCondition& out, LoadContext& ctx);
};
template <>
struct FieldCodec<AnimatorState> {
    static void Read(const nlohmann::json& v, AnimatorState& out, LoadContext& ctx);
};
template <>
struct FieldCodec<AnimatorTransition> {
    static void Read(const nlohmann::json& v, AnimatorTransition& out, LoadContext& ctx);
};
template <>
struct FieldCodec<AnimationClipSet> {
    static void Read(const nlohmann::json& v, AnimationClipSet& out, LoadContext& ctx);
};
template <class T>
struct FieldCodec<AnimatorControllerPart<T>> {
    static void Read(const nlohmann::json& v, AnimatorControllerPart<T>& out, LoadContext& ctx) {
        FieldCodec<T>::Read(v, out.value, ctx);
        out.read = true;
        out.owner->Link(&out, ctx);
    }
};

}  // namespace platform
