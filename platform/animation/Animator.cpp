/*
 * Runs a state machine over a controller's clips and writes the blended pose to the animated
 * transforms. A step binds the targets if needed, enters the default state when there is none,
 * takes at most one transition, moves the time on, writes or postpones the pose and then fires the
 * events passed. Parameters live in values_ with the declared ones first, so the indices kept in
 * conditions fit; targets_ runs parallel to the controller's bindings. Stepping and Play go
 * through EnsureController first, because a swapped controller resets the state and the targets.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/Vicinity.h"

namespace platform {

namespace {

Vector3 ReadProperty(const Transform& t, AnimatedProperty p) {
    switch (p) {
        case AnimatedProperty::LocalPosition: return t.localPosition();
        case AnimatedProperty::LocalEulerAngles: return t.localEulerAngles();
        case AnimatedProperty::LocalScale: return t.localScale();
    }
    return {};
}

// Writes only real changes, so a resting limb does not look moved to physics every frame.
void WriteProperty(Transform& t, AnimatedProperty p, Vector3 v) {
    switch (p) {
        case AnimatedProperty::LocalPosition:
            if (t.localPosition() != v) t.setLocalPosition(v);
            break;
        case AnimatedProperty::LocalEulerAngles: {
            // Compared as rotations, because different Euler angles can describe the same turn.
            Quaternion q = Quaternion::Euler(v);
            if (t.localRotation() != q) t.setLocalRotation(q);
            break;
        }
        case AnimatedProperty::LocalScale:
            if (t.localScale() != v) t.setLocalScale(v);
            break;
    }
}

float LerpAngle(float a, float b, float w) {
    // Brings the difference into -180 to 180: from 350 to 20 it is -330, which becomes 30, so half
    // way gives 365 and not 185.
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return a + d * w;
}

// Cross-fades angles the short way round: a rest value read back as 350 meets a key of -10.
Vector3 Blend(AnimatedProperty p, Vector3 from, Vector3 to, float w) {
    if (p == AnimatedProperty::LocalEulerAngles)
        return {LerpAngle(from.x, to.x, w), LerpAngle(from.y, to.y, w), LerpAngle(from.z, to.z, w)};
    return Vector3::LerpUnclamped(from, to, w);
}

const char* KindName(AnimatorParameterType t) { return EnumNames<AnimatorParameterType>::names[static_cast<int>(t)]; }

}  // namespace

void Animator::Reflect(TypeBuilder<Animator>& t) {
    t.Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed, Range{0, 100})
        .Method("SetTrigger", &Animator::SetTriggerNamed)
        .Method("ResetTrigger", &Animator::ResetTriggerNamed);
}

// ---- parameters -------------------------------------------------------------------------

Animator::Value* Animator::FindValue(std::string_view name) {
    for (Value& v : values_)
        if (v.name == name) return &v;
    return nullptr;
}

const Animator::Value* Animator::FindValue(std::string_view name) const {
    return const_cast<Animator*>(this)->FindValue(name);
}

void Animator::Warn(const std::string& key, const std::string& message) const {
    // Each key is reported once per animator, so a bad name used every frame does not flood the
    // log. Keys start with the kind of problem, such as "param:" or "path:", which keeps different
    // problems with one name apart.
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
    warned_.push_back(key);
    Log::Warning(message, this);
}

// Finds or adds the slot a setter fills. An undeclared name is warned about but still stored,
// while a declared name of another kind gives null and the setter drops its value. The pointer
// leads into values_, so use it before the next write, which may move the list.
Animator::Value* Animator::Write(std::string_view name, AnimatorParameterType type) {
    EnsureController();
    if (bound_) {
        int i = bound_->FindParameter(name);
        if (i < 0) {
            Warn("param:" + std::string(name), "Animator: the controller \"" + bound_->name + "\" has no parameter \"" +
                                                   std::string(name) + "\"");
        } else if (bound_->parameters()[i].type != type) {
            Warn("kind:" + std::string(name), "Animator: \"" + std::string(name) + "\" is a " +
                                                  KindName(bound_->parameters()[i].type) + " parameter, not a " + KindName(type));
            return nullptr;
        }
    }
    Value* v = FindValue(name);
    if (!v) {
        values_.push_back({std::string(name), type});
        return &values_.back();
    }
    // The kinds can differ here only without a controller or for an undeclared name; the value
    // then starts over as the new kind.
    if (v->type != type) *v = Value{v->name, type};
    return v;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Value* v = Write(name, AnimatorParameterType::Float)) v->f = value;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Value* v = Write(name, AnimatorParameterType::Bool)) v->b = value;
}

void Animator::SetTrigger(std::string_view name) {
    if (Value* v = Write(name, AnimatorParameterType::Trigger)) v->b = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (Value* v = Write(name, AnimatorParameterType::Trigger)) v->b = false;
}

float Animator::GetFloat(std::string_view name) const {
    // A stored value of another kind reads as 0, without falling back to the controller's default.
    if (const Value* v = FindValue(name)) return v->type == AnimatorParameterType::Float ? v->f : 0.0f;
    // Read from the reference and not from bound_, so defaults show even before the controller is
    // bound.
    const AnimatorController* c = controller.get();
    int i = c ? c->FindParameter(name) : -1;
    return i >= 0 ? c->parameters()[i].defaultFloat : 0.0f;
}

bool Animator::GetBool(std::string_view name) const {
    if (const Value* v = FindValue(name)) return v->type == AnimatorParameterType::Bool && v->b;
    const AnimatorController* c = controller.get();
    int i = c ? c->FindParameter(name) : -1;
    return i >= 0 && c->parameters()[i].defaultBool;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const Value* v = FindValue(name);
    return v && v->type == AnimatorParameterType::Trigger && v->b;
}

// ---- controller and targets -------------------------------------------------------------

bool Animator::EnsureController() {
    AnimatorController* c = controller.get();
    if (c == bound_) return c != nullptr;
    bound_ = c;
    state_ = -1;
    targets_.clear();
    targetsBound_ = false;
    fadeDuration_ = fadeElapsed_ = 0;
    if (!c) return false;
    std::string problem = c->Finish();
    if (!problem.empty()) throw ContentError(c->file(), "", problem);
    // The declared parameters first, in controller order, so conditions index them directly;
    // values set before the controller came keep their value when their kind matches.
    std::vector<Value> next;
    for (const AnimatorParameter& p : c->parameters()) {
        Value v{p.name, p.type, p.defaultFloat, p.type == AnimatorParameterType::Bool && p.defaultBool};
        if (const Value* old = FindValue(p.name); old && old->type == p.type) v = *old;
        next.push_back(v);
    }
    // Undeclared values go after the declared ones, where they shift no parameter index.
    for (const Value& old : values_)
        if (c->FindParameter(old.name) < 0) next.push_back(old);
    values_ = std::move(next);
    return true;
}

// Makes one target per binding, in the same order, even when the path finds nothing: WritePose
// pairs the two lists by index and skips the empty reference. Rest values are read from the
// transforms as they stand, so this has to come before the first pose is written.
void Animator::BindTargets() {
    targets_.clear();
    for (const AnimatorController::Binding& b : bound_->bindings()) {
        Transform* t = transform().Find(b.path);
        if (!t)
            Warn("path:" + b.path, "Animator: no object at \"" + b.path + "\" below \"" + gameObject().name +
                                       "\" for the controller \"" + bound_->name + "\"; its tracks are skipped");
        Vector3 rest = t ? ReadProperty(*t, b.property) : Vector3{};
        targets_.push_back({Ref<Transform>(t), rest, rest, rest});
    }
    targetsBound_ = true;
    reach_ = Physics::CollidersReach(transform());
    // Its own object moved by a clip would leave the place the far test looks at.
    animatesItself_ = std::any_of(targets_.begin(), targets_.end(),
                                  [this](const Target& t) { return t.transform.get() == &transform(); });
}

// Reads the rest values afresh, so a call in the middle of an animation makes the current pose the
// new rest pose.
void Animator::Rebind() {
    if (!EnsureController()) return;
    BindTargets();
}

// ---- states -------------------------------------------------------------------------------

const std::string& Animator::currentStateName() const {
    static const std::string none;
    // After a controller swap the state index still belongs to the old controller until the new
    // one is bound, so the name reads as empty.
    if (!bound_ || bound_ != controller.get() || state_ < 0) return none;
    return bound_->states()[state_].name;
}

double Animator::normalizedTime() const {
    if (!bound_ || state_ < 0) return 0;
    // A state without a clip counts as one second long. The result is not wrapped: 2 s into a
    // looping clip of 0.5 s gives 4.
    const AnimationClip* clip = bound_->ClipOf(state_);
    return time_ / (clip ? clip->length : 1.0f);
}

void Animator::Enter(int state, float fadeSeconds, double startTime) {
    // A blend starts from where the last step left the pose, as a step near play writes it.
    if (poseStale_) WritePose(false, false);
    state_ = state;
    time_ = startTime;
    // Makes the next step include events that lie exactly at the start time, which later steps
    // leave out.
    fresh_ = true;
    // Rises even when a state is entered again, so FireEvents notices a restart that leaves the
    // state index unchanged.
    ++entered_;
    fadeDuration_ = fadeSeconds;
    fadeElapsed_ = 0;
    // The fade starts from the last pose worked out, which may itself be part of a blend, so
    // interrupting a fade causes no jump.
    for (Target& t : targets_) t.from = t.written;
}

void Animator::Play(std::string_view state, float normalized) {
    if (!EnsureController()) {
        Warn("play:" + std::string(state), "Animator: Play(\"" + std::string(state) + "\") without a controller");
        return;
    }
    int i = bound_->FindState(state);
    if (i < 0) {
        Warn("play:" + std::string(state), "Animator: the controller \"" + bound_->name + "\" has no state \"" +
                                               std::string(state) + "\"");
        return;
    }
    // Comes before Enter, which copies each target's last value as the start of the blend.
    if (!targetsBound_) BindTargets();
    const AnimationClip* clip = bound_->ClipOf(i);
    // No fade, so the next step shows the state at full weight. A start of 0.5 in a 0.8 s clip
    // begins at 0.4 s; a negative start counts as 0.
    Enter(i, 0, std::max(0.0f, normalized) * (clip ? clip->length : 1.0f));
}

// All conditions must hold, so a transition without any holds at once. Triggers are only looked at
// here; Step clears them once a transition is chosen.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const Value& v = values_[c.parameterIndex];
        switch (c.mode) {
            case AnimatorCondition::Mode::TriggerSet:
                if (!v.b) return false;
                break;
            case AnimatorCondition::Mode::BoolEquals:
                if (v.b != c.value) return false;
                break;
            case AnimatorCondition::Mode::FloatGreater:
                // Negated comparisons make a NaN value fail both the greater and the less test.
                if (!(v.f > c.threshold)) return false;
                break;
            case AnimatorCondition::Mode::FloatLess:
                if (!(v.f < c.threshold)) return false;
                break;
        }
    }
    return true;
}

const AnimatorTransition* Animator::FindTransition() const {
    const auto& list = bound_->transitions();
    // Transitions from any state are tried before those of the current state; within each group
    // the first match in controller order wins.
    for (bool anyState : {true, false})
        for (const AnimatorTransition& t : list) {
            if (t.fromAnyState() != anyState) continue;
            // Without canTransitionToSelf, a condition that stays true would otherwise restart the
            // same state on every step.
            if (anyState ? (t.toState == state_ && !t.canTransitionToSelf) : t.fromState != state_) continue;
            // Uses the time reached by the previous step. As it is not wrapped, an exit time of
            // 0.9 on a looping state stays passed after the first loop.
            if (t.hasExitTime && normalizedTime() < t.exitTime) continue;
            if (ConditionsHold(t)) return &t;
        }
    return nullptr;
}

float Animator::StateRate() const {
    const AnimatorState& s = bound_->states()[state_];
    float rate = s.speed;
    // The parameter multiplies the state's own speed: 2 with a parameter of 0.5 gives 1. A
    // negative product ends up as 0 and holds the clip still.
    if (s.speedParameterIndex >= 0) rate *= values_[s.speedParameterIndex].f;
    return std::max(rate, 0.0f);  // clips play forwards only
}

// ---- the step -----------------------------------------------------------------------------

void Animator::Update() { Advance(Time::deltaTime()); }

void Animator::Doze() {
    // The scene dozes only what is enabled on an active object: no need to walk up to ask.
    if (!EnsureController()) return;
    // Tells Step that it may postpone the pose; time, transitions, fades and events go on as in
    // Update.
    dozing_ = true;
    Step(Time::deltaTime());
    dozing_ = false;
}

void Animator::Advance(float deltaTime) {
    if (!isActiveAndEnabled() || !EnsureController()) return;
    Step(deltaTime);
}

void Animator::Step(float deltaTime) {
    if (!targetsBound_) BindTargets();
    if (state_ < 0) Enter(bound_->defaultState(), 0, 0);

    if (const AnimatorTransition* t = FindTransition()) {
        // Only the triggers of the transition taken are used up; others stay set for a later step.
        for (const AnimatorCondition& c : t->conditions)
            if (c.mode == AnimatorCondition::Mode::TriggerSet) values_[c.parameterIndex].b = false;
        Enter(t->toState, t->duration, 0);
    }

    const float step = std::max(deltaTime, 0.0f) * std::max(speed, 0.0f);
    const double from = time_;
    const bool includeStart = fresh_;
    // The state's rate scales the clip time but not the fade: a delta of 0.02 at speed 2 and rate
    // 0.5 adds 0.02 to the time and 0.04 to the fade.
    time_ += static_cast<double>(step) * StateRate();
    fresh_ = false;
    if (fadeDuration_ > 0) fadeElapsed_ = std::min(fadeElapsed_ + step, fadeDuration_);

    // Asked before the pose is handled, because a due event forces the pose to be written, even
    // far from play, so handlers find the transforms up to date.
    const bool due = EventsDue(from, time_, includeStart);
    if (dozing_ && !due)
        poseStale_ = true;  // worked out only if a blend is to start from it
    else
        WritePose(due);
    if (due) FireEvents(from, time_, includeStart);  // none is due: no second look through the clip
}

bool Animator::EventsDue(double from, double to, bool includeStart) const {
    const AnimationClip* clip = bound_->ClipOf(state_);
    bool due = false;
    if (clip)
        clip->ForEachEventBetween(from, to, includeStart, [&](const AnimationEvent&) {
            due = true;
            // One event is enough to know, so the search stops at the first.
            return false;
        });
    return due;
}

void Animator::WritePose(bool always, bool write) {
    const AnimationClip* clip = bound_->ClipOf(state_);
    const int clipIndex = bound_->states()[state_].clipIndex;
    const float clipTime = clip ? clip->ClipTime(time_) : 0.0f;
    // 0.1 s into a 0.25 s fade gives a weight of 0.4. Without a fade the weight is 1, which also
    // avoids dividing by zero.
    const float w = fadeDuration_ > 0 ? fadeElapsed_ / fadeDuration_ : 1.0f;
    const auto& bindings = bound_->bindings();
    // Far from play the pose is worked out (a blend starts from it) but not written: nothing
    // can see it, and the next write near play puts every animated value where it belongs.
    poseStale_ = false;
    // With write false the pose is only worked out, whatever the other flags say. An animator that
    // moves its own object skips the distance test, since its own position is what that test looks
    // at.
    const bool far = !write || (!always && !animatesItself_ && Vicinity::IsFar(transform().position(), reach_));
    for (std::size_t b = 0; b < bindings.size(); ++b) {
        Target& target = targets_[b];
        Transform* t = target.transform.get();
        if (!t) continue;
        int track = bound_->TrackFor(clipIndex, static_cast<int>(b));
        // A part that this state's clip does not move goes back to its rest value, so nothing
        // stays where an earlier state left it.
        Vector3 v = track >= 0 ? clip->tracks[track].Evaluate(clipTime, target.rest) : target.rest;
        if (w < 1.0f) v = Blend(bindings[b].property, target.from, v, w);
        // Stored even when the transform is not written, since Enter starts the next blend from
        // it.
        target.written = v;
        if (!far) WriteProperty(*t, bindings[b].property, v);
    }
}

void Animator::FireEvents(double from, double to, bool includeStart) {
    const AnimationClip* clip = bound_->ClipOf(state_);
    if (!clip) return;
    // Remembered before any handler runs, so a handler that plays another state ends this pass and
    // the old state's remaining events are not sent.
    const unsigned serial = entered_;
    const AnimatorController* c = bound_;
    clip->ForEachEventBetween(from, to, includeStart, [&](const AnimationEvent& e) {
        SendEvent(e);
        // A handler may have changed the state, switched the animator off or swapped its controller.
        return entered_ == serial && bound_ == c && controller.get() == c && isActiveAndEnabled();
    });
}

namespace {
// One receivers list per event being sent (a handler may fire another), kept from event to
// event; a deque, so a deeper list never moves the ones in use.
std::deque<std::vector<Ref<Component>>> receiverLists;
// How many events are being sent right now, one inside another; it is also the index of the next
// free list.
std::size_t sending = 0;
}  // namespace

void Animator::WarmPools(Scene&) {
    // Sets up the first list with room for this object's components ahead of time, so filling it
    // for an event need not allocate. Reserving never shrinks, so the largest object warmed
    // decides the room.
    if (receiverLists.empty()) receiverLists.emplace_back();
    receiverLists.front().reserve(gameObject().components().size());
}

void Animator::SendEvent(const AnimationEvent& e) {
    if (receiverLists.size() <= sending) receiverLists.emplace_back();
    std::vector<Ref<Component>>& receivers = receiverLists[sending];
    receivers.clear();
    // Handlers may add or remove components, so the loop below runs over a copy of references and
    // not over the object's own list.
    for (const auto& c : gameObject().components()) receivers.emplace_back(c.get());
    ++sending;
    // Lowers the depth on the way out, also when an exception leaves the function, so the list can
    // be used again.
    struct Done {
        ~Done() { --sending; }
    } done;
    bool found = false;
    for (const Ref<Component>& r : receivers) {
        Component* c = r.get();
        // An earlier receiver may have destroyed this one while handling the same event.
        if (!c || c->isDestroying()) continue;
        const TypeInfo* info = Registry::Global().TypeOf(*c);
        const MethodInfo* m = info ? info->FindMethod(e.method) : nullptr;
        if (!m) continue;
        // Set before the call, so a method that throws still counts as found and only its failure
        // is reported.
        found = true;
        // A failure stays with the component that caused it, and the remaining receivers still get
        // the event.
        try {
            m->call(info->self(*c), e.arg);
        } catch (...) {
            Scene::ReportFailure(c, "an animation event");
        }
    }
    if (!found)
        Warn("event:" + e.method, "Animator: no component on \"" + gameObject().name + "\" has a method \"" + e.method +
                                      "\" for an animation event");
}

// ---- data -------------------------------------------------------------------------------

void FieldCodec<Ref<AnimatorController>>::Read(const nlohmann::json& v, Ref<AnimatorController>& out, LoadContext& ctx) {
    // Cleared first, so an explicit null leaves the reference empty.
    out.reset();
    if (v.is_null()) return;
    if (!v.is_object() || v.size() != 1 || !v.contains("asset") || !v["asset"].is_string())
        ctx.Fail("expected a controller like {\"asset\": \"animation/Player\"}, found " + JsonExcerpt(v));
    const std::string path = v["asset"].get<std::string>();
    auto* c = dynamic_cast<AnimatorController*>(ctx.LoadAsset(path, "AnimatorController"));
    if (!c) ctx.Fail("the asset \"" + path + "\" is not an AnimatorController");
    // Finished at load time already, so a broken controller is reported with its asset path and
    // file and not first when an animator binds it.
    std::string problem = c->Finish();
    if (!problem.empty()) ctx.Fail("the controller \"" + path + "\" (" + c->file() + ") is broken at " + problem);
    out = Ref<AnimatorController>(c);
}

}  // namespace platform
