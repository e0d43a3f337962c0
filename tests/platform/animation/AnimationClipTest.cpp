/*
 * Tests animation sampling in two halves. Tracks turn a time into a value by interpolating between
 * keys, and may combine it with a base value. Clips turn a running clock into a time within their
 * length and report the events passed between two clock readings. The helpers build small tracks
 * and clips in memory, and Passed collects the names of reported events so that order and repeats
 * can be compared.
 */
#include "platform/animation/AnimationClip.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace platform;

namespace {

AnimationTrack Track(std::vector<Keyframe> keys, AnimatedProperty p = AnimatedProperty::LocalPosition) {
    AnimationTrack t;
    t.property = p;
    t.keys = std::move(keys);
    return t;
}

AnimationClip ClipWithEvents(float length, bool loop, std::vector<std::pair<float, std::string>> events) {
    AnimationClip c;
    c.length = length;
    c.loop = loop;
    // Events keep the order given here, so callers list them by time.
    for (auto& [t, m] : events) c.events.push_back({t, m, {}});
    return c;
}

std::vector<std::string> Passed(const AnimationClip& c, double from, double to, bool includeStart) {
    std::vector<std::string> out;
    c.ForEachEventBetween(from, to, includeStart, [&](const AnimationEvent& e) {
        out.push_back(e.method);
        // True asks for the next event; false would end the walk.
        return true;
    });
    return out;
}

TEST(AnimationTrack, SamplesLinearlyAndHoldsTheEnds) {
    AnimationTrack t = Track({{0.5f, {0, 0, 0}}, {1.0f, {2, 4, -2}}, {2.0f, {0, 0, 0}}});
    struct Case {
        float time;
        Vector3 expected;
    } cases[] = {
        {0.0f, {0, 0, 0}},    // before the first key
        {0.75f, {1, 2, -1}},  // half way between the first two
        {1.0f, {2, 4, -2}},   // on a key
        {1.5f, {1, 2, -1}},
        {3.0f, {0, 0, 0}},    // after the last key
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        Vector3 v = t.Sample(c.time);
        EXPECT_NEAR(v.x, c.expected.x, 1e-5);
        EXPECT_NEAR(v.y, c.expected.y, 1e-5);
        EXPECT_NEAR(v.z, c.expected.z, 1e-5);
    }
}

// A clock gone wrong (a time that is not a number, or infinite) holds an end, never reads past it.
TEST(AnimationTrack, TimesThatAreNotFiniteHoldAnEnd) {
    AnimationTrack t = Track({{0.5f, {1, 1, 1}}, {1.0f, {2, 4, -2}}, {2.0f, {7, 8, 9}}});
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(t.Sample(std::numeric_limits<float>::quiet_NaN()), Vector3(1, 1, 1));
    EXPECT_EQ(t.Sample(-inf), Vector3(1, 1, 1));
    EXPECT_EQ(t.Sample(inf), Vector3(7, 8, 9));
    AnimationClip c;
    c.length = 2;
    // Goes through ClipTime as well, because wrapping and clamping are separate paths and neither
    // may turn a bad clock into a time inside the track.
    for (bool loop : {true, false}) {
        c.loop = loop;
        EXPECT_EQ(t.Sample(c.ClipTime(std::numeric_limits<double>::quiet_NaN())), Vector3(1, 1, 1));
    }
}

TEST(AnimationTrack, RelativeKeysAddToPositionAndMultiplyScale) {
    AnimationTrack move = Track({{0, {0, 1, 0}}});
    move.relative = true;
    // (0, 1, 0) + (2, 3, 4). Scale multiplies per axis instead: (2 * 1, 1 * 3, 0.5 * 4) = (2, 3,
    // 2).
    EXPECT_EQ(move.Evaluate(0, {2, 3, 4}), Vector3(2, 4, 4));
    AnimationTrack grow = Track({{0, {2, 1, 0.5f}}}, AnimatedProperty::LocalScale);
    grow.relative = true;
    EXPECT_EQ(grow.Evaluate(0, {1, 3, 4}), Vector3(2, 3, 2));
    grow.relative = false;
    // Without relative the key replaces the base value altogether.
    EXPECT_EQ(grow.Evaluate(0, {1, 3, 4}), Vector3(2, 1, 0.5f));
}

TEST(AnimationClip, ClipTimeWrapsWhenLoopingAndStopsAtTheEndOtherwise) {
    AnimationClip c;
    c.length = 2;
    c.loop = true;
    EXPECT_FLOAT_EQ(c.ClipTime(0.5), 0.5f);
    // Two full passes of 2 s are dropped: 5.5 - 4 = 1.5.
    EXPECT_FLOAT_EQ(c.ClipTime(5.5), 1.5f);
    c.loop = false;
    EXPECT_FLOAT_EQ(c.ClipTime(5.5), 2.0f);
    EXPECT_FLOAT_EQ(c.ClipTime(-1), 0.0f);
}

TEST(AnimationClip, EventsFireOncePerPassInTimeOrder) {
    AnimationClip once = ClipWithEvents(1.0f, false, {{0.0f, "Start"}, {0.2f, "SpawnBall"}, {0.6f, "Throw"}});
    EXPECT_EQ(Passed(once, 0, 0.1, true), (std::vector<std::string>{"Start"}));
    EXPECT_EQ(Passed(once, 0, 0.1, false), (std::vector<std::string>{}));  // the start belongs to the first step
    // Event times are floats: steps ending exactly on one use the same float.
    EXPECT_EQ(Passed(once, 0.1f, 0.2f, false), (std::vector<std::string>{"SpawnBall"}));  // end of the step included
    // The step before ended on 0.2f and fired SpawnBall. Leaving the start out means that
    // back-to-back steps neither repeat nor lose an event.
    EXPECT_EQ(Passed(once, 0.2f, 0.6f, false), (std::vector<std::string>{"Throw"}));  // start of the step excluded
    EXPECT_EQ(Passed(once, 0.6f, 5.0f, false), (std::vector<std::string>{}));  // a clip that does not loop is done

    AnimationClip looping = ClipWithEvents(1.0f, true, {{0.25f, "A"}, {0.75f, "B"}});
    // Two seconds of a 1 s loop, starting mid-pass: B at 0.75, A at 1.25, B at 1.75, A at 2.25.
    EXPECT_EQ(Passed(looping, 0.5, 2.5, false), (std::vector<std::string>{"B", "A", "B", "A"}));
    // Crosses the loop point between B at 0.75 and A at 1.25, so wrapping by itself fires nothing.
    EXPECT_EQ(Passed(looping, 0.8, 1.2, false), (std::vector<std::string>{}));
}

TEST(AnimationClip, AnEventHandlerCanStopTheRest) {
    AnimationClip c = ClipWithEvents(1.0f, false, {{0.1f, "A"}, {0.2f, "B"}});
    int calls = 0;
    c.ForEachEventBetween(0, 1, true, [&](const AnimationEvent&) {
        ++calls;
        // Stops after A, although B also lies within the span.
        return false;
    });
    EXPECT_EQ(calls, 1);
}

}  // namespace
