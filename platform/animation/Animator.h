#pragma once
// Plays an AnimatorController on its scene object: keeps the parameters, takes transitions,
// samples the current state's clip onto the transforms below it and fires the clip's events.
// Template use: {"type": "Animator", "controller": {"asset": "animation/Player"}, "speed": 1}.
//
// Every Update (scaled game time, times `speed`): first at most one transition is taken (see
// AnimatorController.h), then the current state's time moves on, the pose is written and the
// events passed on the way are fired, in clip order. An event calls the method of that name on
// every component of the animator's own object that registered one (platform::Registry); a
// name no component offers is reported once in the log. A disabled animator does nothing:
// parameters may still be set and wait for it.
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/core/Vector.h"
#include "platform/scene/Component.h"
#include "platform/scene/Registry.h"

namespace platform {

class Transform;

class Animator : public Component {
public:
    Ref<AnimatorController> controller;
    float speed = 1;  // playback multiplier for every state

    // Parameters by name. A name the controller does not declare is reported once in the log and
    // kept all the same; a declared name set as the wrong kind is reported once and ignored.
    // Names never set read as their declared default, or 0 / false.
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    // A trigger stays set until a transition that tests it is taken, or ResetTrigger.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    // The state playing now (empty before the first Update), and whether it is `name`.
    const std::string& currentStateName() const;
    bool IsInState(std::string_view name) const { return currentStateName() == name; }
    // Seconds played in the current state (after its speed), and the same over its clip length.
    double stateTime() const { return time_; }
    double normalizedTime() const;
    // A cross-fade into the current state is still going on.
    bool isInTransition() const { return fadeDuration_ > 0 && fadeElapsed_ < fadeDuration_; }

    // Jumps to a state now, without a fade, at `normalizedTime` of it. Unknown names are logged
    // and ignored.
    void Play(std::string_view state, float normalizedTime = 0);
    // Finds the animated transforms again and takes their current values as the rest pose
    // (after code has rebuilt the hierarchy below the animator).
    void Rebind();
    // One step of `deltaTime` seconds, as Update does with the frame's scaled delta time;
    // nothing while the animator is disabled or its object inactive.
    void Advance(float deltaTime);

    void Update() override;
    // Dormant, it steps its states and events as ever; the pose is neither written nor worked
    // out unless an event is due or a blend starts from it.
    Dormancy dormancy() const override { return Dormancy::Dozes; }
    void Doze() override;
    // Room for an animation event's receivers (the components of this object), before the first.
    void WarmPools(Scene& scene) override;

    static void Reflect(TypeBuilder<Animator>& t);

private:
    struct Value {
        std::string name;
        AnimatorParameterType type;
        float f = 0;
        bool b = false;
    };
    struct Target {
        Ref<Transform> transform;
        Vector3 rest;     // written when the current clip leaves the property alone
        Vector3 written;  // last value written
        Vector3 from;     // where the running cross-fade started
    };

    // Authored events pass names as strings.
    void SetTriggerNamed(std::string name) { SetTrigger(name); }
    void ResetTriggerNamed(std::string name) { ResetTrigger(name); }
    Value* FindValue(std::string_view name);
    const Value* FindValue(std::string_view name) const;
    // The value to write, or nullptr when the controller declares the name with another kind.
    Value* Write(std::string_view name, AnimatorParameterType type);
    void Warn(const std::string& key, const std::string& message) const;
    // Takes up a new (or changed) controller: parameters from its defaults, no state yet.
    bool EnsureController();
    void BindTargets();
    void Enter(int state, float fadeSeconds, double startTime);
    bool ConditionsHold(const AnimatorTransition& t) const;
    const AnimatorTransition* FindTransition() const;
    float StateRate() const;
    // `always`: even far from play (an event is about to look at the pose).
    // `write` false: the values are worked out (a blend starts from them), nothing is written.
    void WritePose(bool always, bool write = true);
    bool EventsDue(double from, double to, bool includeStart) const;
    void FireEvents(double from, double to, bool includeStart);
    void SendEvent(const AnimationEvent& e);

    std::vector<Value> values_;
    const AnimatorController* bound_ = nullptr;
    std::vector<Target> targets_;  // one per controller binding
    bool targetsBound_ = false;
    int state_ = -1;
    double time_ = 0;
    bool fresh_ = true;  // no step yet in this state: events at its start are still due
    unsigned entered_ = 0;  // grows on every state change (events stop when it changes)
    float fadeDuration_ = 0, fadeElapsed_ = 0;
    float reach_ = 0;  // of the colliders on and below it, when the targets were bound
    void Step(float deltaTime);  // Advance, once it is known to run
    bool dozing_ = false;     // stepped by Doze
    bool poseStale_ = false;  // a dozing step left `written` behind the time
    bool animatesItself_ = false;  // a clip moves its own object: it always writes
    mutable std::vector<std::string> warned_;
};

// {"asset": "animation/Player"}: also checks that every name inside the controller resolves.
template <>
struct FieldCodec<Ref<AnimatorController>> {
    static void Read(const nlohmann::json& v, Ref<AnimatorController>& out, LoadContext& ctx);
};

}  // namespace platform
