/*
 * Turns controller JSON into parameters, states, transitions and clips that refer to one another
 * by index. The codecs check each entry on its own; whatever depends on another part is left to
 * Resolve, which looks the names up and stores the indexes. Link runs Resolve leniently after each
 * part is read, passing over names whose part has not come yet, so the parts may arrive in any
 * order. Finish runs it strictly, counting an absent part as empty, and only an empty string from
 * it means that the indexes and the track table are complete.
 */
#include "platform/animation/AnimatorController.h"

#include <algorithm>

#include "platform/animation/DataReading.h"
#include "platform/scene/FileLoadContext.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"

namespace platform {

using namespace animdata;

// ---- reading the parts ------------------------------------------------------------------

void FieldCodec<AnimatorParameter>::Read(const nlohmann::json& v, AnimatorParameter& out, LoadContext& ctx) {
    ExpectObject(v, ctx, "a parameter", {"name", "type", "default"});
    Required(v, "name", out.name, ctx, "a parameter");
    // The type has to be read before "default", because it decides below whether that value is
    // decoded as a number or as true/false.
    Required(v, "type", out.type, ctx, "a parameter");
    if (out.name.empty()) ctx.Fail("a parameter needs a name");
    auto d = v.find("default");
    // Without a default the struct's own initial values stand: 0 and false.
    if (d == v.end()) return;
    LoadScope s(ctx, "default");
    switch (out.type) {
        case AnimatorParameterType::Float: FieldCodec<float>::Read(*d, out.defaultFloat, ctx); break;
        case AnimatorParameterType::Bool: FieldCodec<bool>::Read(*d, out.defaultBool, ctx); break;
        case AnimatorParameterType::Trigger: ctx.Fail("a trigger has no default: it starts unset");
    }
}

void FieldCodec<AnimatorCondition>::Read(const nlohmann::json& v, AnimatorCondition& out, LoadContext& ctx) {
    ExpectObject(v, ctx, "a condition", {"trigger", "bool", "equals", "float", "greater", "less"});
    // Counts the keys that can name a parameter. Exactly one must be there: {"trigger": "a",
    // "bool": "b"} gives 2 and {"greater": 1} gives 0, and both are refused.
    int kinds = int(v.contains("trigger")) + int(v.contains("bool")) + int(v.contains("float"));
    if (kinds != 1)
        ctx.Fail("a condition names one parameter: {\"trigger\": p}, {\"bool\": p, \"equals\": true}, "
                 "{\"float\": p, \"greater\": x} or {\"float\": p, \"less\": x}");
    // Rejects a key that belongs to another kind of condition instead of ignoring it. The scope is
    // entered first, so the message points at the stray key.
    auto refuse = [&](const char* key, const char* why) {
        if (!v.contains(key)) return;
        LoadScope s(ctx, key);
        ctx.Fail(why);
    };
    if (Optional(v, "trigger", out.parameter, ctx)) {
        out.mode = AnimatorCondition::Mode::TriggerSet;
        refuse("equals", "\"equals\" goes with a bool condition");
        refuse("greater", "\"greater\" goes with a float condition");
        refuse("less", "\"less\" goes with a float condition");
    } else if (Optional(v, "bool", out.parameter, ctx)) {
        out.mode = AnimatorCondition::Mode::BoolEquals;
        // When "equals" is left out the value stays true, so {"bool": "grounded"} holds while
        // grounded is true.
        Optional(v, "equals", out.value, ctx);
        refuse("greater", "\"greater\" goes with a float condition");
        refuse("less", "\"less\" goes with a float condition");
    } else {
        // The result needs no test: one of the three keys is present and the other two were ruled
        // out above.
        Optional(v, "float", out.parameter, ctx);
        refuse("equals", "\"equals\" goes with a bool condition");
        bool greater = Optional(v, "greater", out.threshold, ctx);
        bool less = v.contains("less");
        // Equal flags mean neither or both: {"float": "speed"} compares false with false, and a
        // condition with both limits compares true with true. A range therefore takes two
        // conditions in one transition.
        if (greater == less) ctx.Fail("a float condition has one of \"greater\" or \"less\"");
        if (less) Optional(v, "less", out.threshold, ctx);
        out.mode = greater ? AnimatorCondition::Mode::FloatGreater : AnimatorCondition::Mode::FloatLess;
    }
    if (out.parameter.empty()) ctx.Fail("a condition needs a parameter name");
}

void FieldCodec<AnimatorState>::Read(const nlohmann::json& v, AnimatorState& out, LoadContext& ctx) {
    ExpectObject(v, ctx, "a state", {"name", "clip", "speed", "speedParameter"});
    Required(v, "name", out.name, ctx, "a state");
    Optional(v, "clip", out.clip, ctx);
    Optional(v, "speed", out.speed, ctx);
    Optional(v, "speedParameter", out.speedParameter, ctx);
    // Opened only after the fields are read, so that the two checks below report their fault at
    // "name".
    LoadScope s(ctx, "name");
    if (out.name.empty()) ctx.Fail("a state needs a name");
    // Resolve reads this name in a transition's "from" as the wildcard, so a state called that
    // could never be told apart from it.
    if (out.name == AnimatorController::kAnyState)
        ctx.Fail("\"*\" stands for any state in transitions; it cannot name a state");
}

void FieldCodec<AnimatorTransition>::Read(const nlohmann::json& v, AnimatorTransition& out, LoadContext& ctx) {
    ExpectObject(v, ctx, "a transition", {"from", "to", "conditions", "exitTime", "duration", "canTransitionToSelf"});
    Required(v, "from", out.from, ctx, "a transition");
    Required(v, "to", out.to, ctx, "a transition");
    Optional(v, "conditions", out.conditions, ctx);
    // Whether the key was present is kept apart from its value, since exitTime is 1 by default and
    // 0 is a legal exit time.
    out.hasExitTime = Optional(v, "exitTime", out.exitTime, ctx);
    Optional(v, "duration", out.duration, ctx);
    Optional(v, "canTransitionToSelf", out.canTransitionToSelf, ctx);
    if (out.hasExitTime && out.exitTime < 0) {
        LoadScope s(ctx, "exitTime");
        ctx.Fail("an exit time is 0 or more");
    }
    if (out.duration < 0) {
        LoadScope s(ctx, "duration");
        ctx.Fail("a cross-fade duration is 0 or more");
    }
    if (out.conditions.empty() && !out.hasExitTime)
        ctx.Fail("a transition needs \"conditions\" or an \"exitTime\" (else it would fire every frame)");
}

void FieldCodec<AnimationClipSet>::Read(const nlohmann::json& v, AnimationClipSet& out, LoadContext& ctx) {
    if (!v.is_object()) ctx.Fail("expected the clips by name, like {\"walk\": {...}}, found " + JsonExcerpt(v));
    // Clearing before resizing makes every entry start from a default clip, with nothing left over
    // from an earlier read.
    out.clips.clear();
    out.clips.resize(v.size());
    std::size_t i = 0;
    // nlohmann::json keeps object keys unique and sorted, so clip indexes follow the names and not
    // the file: {"walk": ..., "idle": ...} gives idle 0 and walk 1. This is also why Resolve looks
    // for no duplicate clips.
    for (auto it = v.begin(); it != v.end(); ++it, ++i) {
        LoadScope s(ctx, it.key());
        out.clips[i].name = it.key();
        FieldCodec<AnimationClip>::Read(it.value(), out.clips[i], ctx);
    }
}

// ---- the controller ---------------------------------------------------------------------

AnimatorController::AnimatorController() = default;

// Each member is an AnimatorControllerPart, so reading a field goes through that part's codec,
// which marks it as read and calls Link.
void AnimatorController::Reflect(TypeBuilder<AnimatorController>& t) {
    t.Field("parameters", &AnimatorController::parameters_)
        .Field("defaultState", &AnimatorController::defaultState_)
        .Field("states", &AnimatorController::states_)
        .Field("transitions", &AnimatorController::transitions_)
        .Field("clips", &AnimatorController::clips_);
}

// Returns the first match. Resolve refuses duplicate state names before it looks any up, so in a
// finished controller it is the only one.
int AnimatorController::FindState(std::string_view n) const {
    const auto& list = states_.value;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].name == n) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view n) const {
    const auto& list = parameters_.value;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].name == n) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindClip(std::string_view n) const {
    const auto& list = clips_.value.clips;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].name == n) return static_cast<int>(i);
    return -1;
}

const AnimationClip* AnimatorController::ClipOf(int state) const {
    // Accepts any index, including the -1 of an animator that has not entered a state yet.
    if (state < 0 || state >= static_cast<int>(states_.value.size())) return nullptr;
    int c = states_.value[state].clipIndex;
    // The pointer leads into the controller's own clip list, so it must not outlive the controller
    // or a new read of "clips".
    return c < 0 ? nullptr : &clips_.value.clips[c];
}

int AnimatorController::TrackFor(int clip, int binding) const {
    // A state without a clip has clipIndex -1 and lands here, so it counts as leaving every
    // binding alone.
    if (clip < 0 || clip >= static_cast<int>(trackFor_.size())) return -1;
    const auto& row = trackFor_[clip];
    return binding < 0 || binding >= static_cast<int>(row.size()) ? -1 : row[binding];
}

std::string AnimatorController::file() const {
    // Only FromJson sets source_; any other controller has its file derived from its name.
    return source_.empty() ? Resources::FileFor(name).string() : source_;
}

namespace {

// Joins names for a message: {"idle", "walk"} becomes "idle, walk", and an empty list reads
// "none".
std::string Names(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out.empty() ? "none" : out;
}

template <class T>
std::vector<std::string> NamesOf(const std::vector<T>& list) {
    std::vector<std::string> out;
    for (const auto& x : list) out.push_back(x.name);
    return out;
}

// Indexes the name table by enum value, so the names must stay in the order of the enumerators.
const char* TypeName(AnimatorParameterType t) { return EnumNames<AnimatorParameterType>::names[static_cast<int>(t)]; }

AnimatorParameterType NeededType(AnimatorCondition::Mode m) {
    switch (m) {
        case AnimatorCondition::Mode::TriggerSet: return AnimatorParameterType::Trigger;
        case AnimatorCondition::Mode::BoolEquals: return AnimatorParameterType::Bool;
        default: return AnimatorParameterType::Float;
    }
}

// The key under which the parameter stands in the file. Resolve uses it twice: as the last step of
// the fault's path and as the kind named in the message.
const char* ConditionKey(AnimatorCondition::Mode m) {
    switch (m) {
        case AnimatorCondition::Mode::TriggerSet: return "trigger";
        case AnimatorCondition::Mode::BoolEquals: return "bool";
        default: return "float";
    }
}

}  // namespace

// Stops at the first fault. It may run many times on one controller, so each index is reset before
// it is looked up again.
std::optional<AnimatorController::Fault> AnimatorController::Resolve(bool strict) {
    auto fault = [](const void* part, std::vector<std::string> path, std::string message) {
        return std::optional<Fault>(Fault{part, std::move(path), std::move(message)});
    };
    // A lenient pass checks references only into parts already read; a strict pass checks them
    // all, so a name pointing into an absent part becomes a fault.
    const bool haveParams = strict || parameters_.read;
    const bool haveStates = strict || states_.read;
    const bool haveClips = strict || clips_.read;
    auto& params = parameters_.value;
    auto& states = states_.value;

    // The later of two equal names is reported: speed, grounded, speed fails at
    // /parameters/2/name.
    for (std::size_t i = 0; i < params.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (params[i].name == params[j].name)
                return fault(&parameters_, {std::to_string(i), "name"}, "a second parameter named \"" + params[i].name + "\"");

    for (std::size_t i = 0; i < states.size(); ++i) {
        AnimatorState& s = states[i];
        for (std::size_t j = 0; j < i; ++j)
            if (s.name == states[j].name)
                return fault(&states_, {std::to_string(i), "name"}, "a second state named \"" + s.name + "\"");
        // Stays -1 for a state without a clip, and also, with no fault raised, while "clips" has
        // not been read.
        s.clipIndex = -1;
        if (!s.clip.empty() && haveClips) {
            s.clipIndex = FindClip(s.clip);
            if (s.clipIndex < 0)
                return fault(&states_, {std::to_string(i), "clip"},
                             "state \"" + s.name + "\" plays clip \"" + s.clip + "\", which is not in \"clips\" (clips: " +
                                 Names(NamesOf(clips_.value.clips)) + ")");
        }
        s.speedParameterIndex = -1;
        if (!s.speedParameter.empty() && haveParams) {
            s.speedParameterIndex = FindParameter(s.speedParameter);
            if (s.speedParameterIndex < 0 || params[s.speedParameterIndex].type != AnimatorParameterType::Float)
                return fault(&states_, {std::to_string(i), "speedParameter"},
                             "\"" + s.speedParameter + "\" is not a float parameter");
        }
    }

    if (haveStates) {
        if (states.empty()) return fault(&states_, {}, "a controller needs at least one state in \"states\"");
        defaultIndex_ = 0;
        // Looked up only when the file gave the key; otherwise index 0, the first state, stands.
        if (defaultState_.read) {
            defaultIndex_ = FindState(defaultState_.value);
            if (defaultIndex_ < 0)
                return fault(&defaultState_, {}, "the default state \"" + defaultState_.value + "\" is not a state (states: " +
                                                     Names(NamesOf(states)) + ")");
        }
    }

    auto& transitions = transitions_.value;
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        AnimatorTransition& t = transitions[i];
        const std::string at = std::to_string(i);
        if (haveStates) {
            t.fromState = -1;
            if (t.from != kAnyState) {
                t.fromState = FindState(t.from);
                // An unknown name must fail here: left at -1, the transition would pass for one
                // from any state.
                if (t.fromState < 0)
                    return fault(&transitions_, {at, "from"}, "no state named \"" + t.from + "\" (states: " + Names(NamesOf(states)) +
                                                                  "; \"*\" is any state)");
            }
            t.toState = FindState(t.to);
            if (t.toState < 0)
                return fault(&transitions_, {at, "to"}, "no state named \"" + t.to + "\" (states: " + Names(NamesOf(states)) + ")");
        }
        // The conditions are checked by a later pass, once "parameters" has been read.
        if (!haveParams) continue;
        for (std::size_t c = 0; c < t.conditions.size(); ++c) {
            AnimatorCondition& cond = t.conditions[c];
            const char* key = ConditionKey(cond.mode);
            cond.parameterIndex = FindParameter(cond.parameter);
            if (cond.parameterIndex < 0)
                return fault(&transitions_, {at, "conditions", std::to_string(c), key},
                             "no parameter named \"" + cond.parameter + "\" (parameters: " + Names(NamesOf(params)) + ")");
            AnimatorParameterType have = params[cond.parameterIndex].type;
            // Each mode tests one kind of value, so "greater" on a bool parameter is refused here
            // and not at play time.
            if (have != NeededType(cond.mode))
                return fault(&transitions_, {at, "conditions", std::to_string(c), key},
                             "\"" + cond.parameter + "\" is a " + TypeName(have) + " parameter, not a " + key);
        }
    }

    // Reached only when no fault was found, so a failed pass leaves the bindings and the track
    // table as they were.
    if (haveClips) BuildBindings();
    return std::nullopt;
}

// Gathers the distinct (path, property) pairs, then notes for each clip which track drives each
// pair. With idle animating A, and walk animating B then A, the bindings are A, B and the rows are
// idle {0, -1} and walk {1, 0}.
void AnimatorController::BuildBindings() {
    bindings_.clear();
    trackFor_.clear();
    const auto& clips = clips_.value.clips;
    for (const AnimationClip& clip : clips)
        for (const AnimationTrack& track : clip.tracks) {
            bool known = std::any_of(bindings_.begin(), bindings_.end(), [&](const Binding& b) {
                return b.path == track.path && b.property == track.property;
            });
            if (!known) bindings_.push_back({track.path, track.property});
        }
    // Sized only now, because the row width is the final number of bindings. -1 marks a binding
    // the clip has no track for.
    trackFor_.assign(clips.size(), std::vector<int>(bindings_.size(), -1));
    for (std::size_t c = 0; c < clips.size(); ++c)
        for (std::size_t t = 0; t < clips[c].tracks.size(); ++t)
            for (std::size_t b = 0; b < bindings_.size(); ++b)
                if (bindings_[b].path == clips[c].tracks[t].path && bindings_[b].property == clips[c].tracks[t].property)
                    trackFor_[c][b] = static_cast<int>(t);  // a later track for the same property wins
}

namespace {
// The parts are of different types, so they are told apart by address alone; an address matching
// none of the four is taken as the clips.
const char* PartKey(const void* part, const void* parameters, const void* defaultState, const void* states,
                    const void* transitions) {
    if (part == parameters) return "parameters";
    if (part == defaultState) return "defaultState";
    if (part == states) return "states";
    if (part == transitions) return "transitions";
    return "clips";
}
}  // namespace

void AnimatorController::Link(const void* justRead, LoadContext& ctx) {
    // New data makes the cached verdict of Finish stale, so the next call resolves again.
    finished_ = false;
    std::optional<Fault> f = Resolve(false);
    if (!f) return;
    if (f->part == justRead) {
        // The load stops here: the spot is entered only for the message.
        for (const auto& key : f->path) ctx.Push(key);
        ctx.Fail(f->message);
    }
    // The fault lies in a part read earlier, while `ctx` stands in the one just read, so the full
    // path goes into the message. If "states" comes after "transitions", a bad target reads
    // "/transitions/0/to: no state named ...".
    std::string where = std::string("/") + PartKey(f->part, &parameters_, &defaultState_, &states_, &transitions_);
    for (const auto& key : f->path) where += "/" + key;
    ctx.Fail(where + ": " + f->message);
}

std::string AnimatorController::Finish() {
    // The verdict is cached, failures included, so repeated calls cost nothing until Link clears
    // the flag.
    if (finished_) return problem_;
    finished_ = true;
    problem_.clear();
    if (std::optional<Fault> f = Resolve(true)) {
        std::string where = std::string("/") + PartKey(f->part, &parameters_, &defaultState_, &states_, &transitions_);
        for (const auto& key : f->path) where += "/" + key;
        problem_ = where + ": " + f->message;
    }
    return problem_;
}

namespace {

}  // namespace

// Reads the document through a TypeInfo built on the spot, with Link checking each part as it
// comes. Finish then catches what only the whole shows: {} reads without a fault but ends as
// "/states: a controller needs at least one state".
std::unique_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& doc, const std::string& source) {
    // A controller may name templates and assets, never scene objects.
    FileLoadContext ctx(source, "a controller cannot refer to scene objects");
    if (!doc.is_object()) ctx.Fail("a controller is a JSON object");
    if (auto t = doc.find("type"); t != doc.end() && *t != "AnimatorController") {
        LoadScope s(ctx, "type");
        ctx.Fail("expected \"AnimatorController\", found " + JsonExcerpt(*t));
    }
    // Every part holds a pointer to its controller, so the object is made on the heap and handed
    // out by pointer, never moved.
    auto controller = std::make_unique<AnimatorController>();
    controller->source_ = source;
    controller->name = source;
    TypeInfo info;
    info.name = "AnimatorController";
    TypeBuilder<AnimatorController> builder(info);
    Reflect(builder);
    ReadFields(info, controller.get(), doc, ctx, {"type"});
    std::string problem = controller->Finish();
    if (!problem.empty()) throw ContentError(source, "", problem);
    return controller;
}

}  // namespace platform
