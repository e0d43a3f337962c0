/*
 * Samples keyframe tracks, maps state time to clip time and reads clips from JSON. Reading goes
 * tracks first, then events, then the length, which is checked against the last key or event. The
 * sampling side relies on what the reader enforces: key times that strictly rise and a length
 * above 0.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/DataReading.h"

namespace platform {

Vector3 AnimationTrack::Sample(float time) const {
    if (keys.empty()) return {};
    // Written so that a time that is not a number (NaN) also lands on the first key.
    if (!(time > keys.front().time)) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The two checks above leave a time strictly between the first and last key, so the key found
    // here exists and has one before it. Keys at 0 and 0.4 with time 0.1 give u = 0.25.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    float u = (time - a.time) / (b.time - a.time);
    return Vector3::LerpUnclamped(a.value, b.value, u);
}

Vector3 AnimationTrack::Evaluate(float time, Vector3 rest) const {
    Vector3 v = Sample(time);
    if (!relative) return v;
    // Per axis, a rest scale of 2 with a key of 1.5 gives 3, while a rest position of 2 with the
    // same key gives 3.5.
    return property == AnimatedProperty::LocalScale ? Vector3::Scale(rest, v) : rest + v;
}

float AnimationClip::ClipTime(double stateTime) const {
    if (stateTime <= 0) return 0;
    if (!loop) return static_cast<float>(std::min<double>(stateTime, length));
    // A 0.75 s clip at 2 s gives 0.5. The exact end of a loop gives 0, the first pose, and not the
    // last.
    return static_cast<float>(std::fmod(stateTime, static_cast<double>(length)));
}

namespace {

using namespace animdata;

// "arg": true, 2, 1.5, "text" or [a, b]: fills every argument kind the value can stand for.
AuthoredArg ReadEventArg(const nlohmann::json& v, LoadContext& ctx) {
    AuthoredArg a;
    if (v.is_boolean()) {
        a.b = v.get<bool>();
    } else if (v.is_number()) {
        a.f = codec::Number(v, ctx);
        // Cut toward zero, so 2.7 gives a float of 2.7, an int of 2 and a bool of true.
        a.i = static_cast<int>(a.f);
        a.b = a.f != 0;
    } else if (v.is_string()) {
        a.s = v.get<std::string>();
    } else if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
        a.f = codec::Number(v[0], ctx);
        a.f2 = codec::Number(v[1], ctx);
    } else if (!v.is_null()) {
        ctx.Fail("an event's \"arg\" is true/false, a number, a string or two numbers, found " + JsonExcerpt(v));
    }
    return a;
}

void ReadTrack(const nlohmann::json& v, AnimationTrack& track, LoadContext& ctx) {
    ExpectObject(v, ctx, "a track", {"path", "property", "keys", "relative"});
    Optional(v, "path", track.path, ctx);
    Optional(v, "relative", track.relative, ctx);
    Required(v, "property", track.property, ctx, "a track");
    auto keys = v.find("keys");
    if (keys == v.end() || !keys->is_array() || keys->empty()) {
        LoadScope s(ctx, "keys");
        ctx.Fail("a track needs \"keys\": a list like [{\"time\": 0, \"value\": [0, 0, 0]}, ...]");
    }
    LoadScope s(ctx, "keys");
    // Sized up front so that each key is read in place and can be compared with the one before it.
    track.keys.resize(keys->size());
    for (std::size_t i = 0; i < keys->size(); ++i) {
        LoadScope si(ctx, std::to_string(i));
        const auto& k = (*keys)[i];
        ExpectObject(k, ctx, "a key", {"time", "value"});
        Required(k, "time", track.keys[i].time, ctx, "a key");
        Required(k, "value", track.keys[i].value, ctx, "a key");
        if (track.keys[i].time < 0) ctx.Fail("a key's time is 0 or more");
        // Equal times are refused too, since Sample divides by the gap between neighbouring keys;
        // the negated test also catches NaN.
        if (i > 0 && !(track.keys[i].time > track.keys[i - 1].time))
            ctx.Fail("key times must rise: " + std::to_string(track.keys[i].time) + " follows " +
                     std::to_string(track.keys[i - 1].time));
    }
}

void ReadEvent(const nlohmann::json& v, AnimationEvent& e, LoadContext& ctx) {
    ExpectObject(v, ctx, "an animation event", {"time", "method", "arg"});
    Required(v, "time", e.time, ctx, "an animation event");
    Required(v, "method", e.method, ctx, "an animation event");
    if (e.time < 0) ctx.Fail("an event's time is 0 or more");
    if (e.method.empty()) ctx.Fail("an event needs a method name");
    if (auto a = v.find("arg"); a != v.end()) {
        LoadScope s(ctx, "arg");
        e.arg = ReadEventArg(*a, ctx);
    }
}

}  // namespace

void FieldCodec<AnimationClip>::Read(const nlohmann::json& v, AnimationClip& out, LoadContext& ctx) {
    ExpectObject(v, ctx, "a clip", {"length", "loop", "tracks", "events"});
    bool hasLength = Optional(v, "length", out.length, ctx);
    Optional(v, "loop", out.loop, ctx);
    if (auto t = v.find("tracks"); t != v.end()) {
        LoadScope s(ctx, "tracks");
        if (!t->is_array()) ctx.Fail("expected a list of tracks");
        out.tracks.resize(t->size());
        for (std::size_t i = 0; i < t->size(); ++i) {
            LoadScope si(ctx, std::to_string(i));
            ReadTrack((*t)[i], out.tracks[i], ctx);
        }
    }
    if (auto e = v.find("events"); e != v.end()) {
        LoadScope s(ctx, "events");
        if (!e->is_array()) ctx.Fail("expected a list of events");
        out.events.resize(e->size());
        for (std::size_t i = 0; i < e->size(); ++i) {
            LoadScope si(ctx, std::to_string(i));
            ReadEvent((*e)[i], out.events[i], ctx);
        }
        // Same-time events keep their authored order.
        std::stable_sort(out.events.begin(), out.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    float last = 0;
    // Taking the last key relies on ReadTrack refusing a track without keys, and on its rising
    // times.
    for (const auto& t : out.tracks) last = std::max(last, t.keys.back().time);
    for (const auto& e : out.events) last = std::max(last, e.time);
    // A last key at 0.8 and an event at 1 give a length of 1.
    if (!hasLength) out.length = last;
    LoadScope s(ctx, "length");
    // A zero length would leave looping nothing to wrap by: ClipTime and ForEachEventBetween both
    // divide by it.
    if (!(out.length > 0))
        ctx.Fail("a clip needs a length above 0 (give \"length\", or keys or events after time 0)");
    // The small margin lets a difference within rounding pass.
    if (last > out.length + 1e-6f)
        ctx.Fail("the clip lasts " + std::to_string(out.length) + " s but has a key or event at " +
                 std::to_string(last) + " s");
}

}  // namespace platform
