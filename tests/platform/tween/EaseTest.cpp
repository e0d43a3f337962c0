/*
 * Checks the easing and punch curves as pure functions of progress: exact end points, known
 * values, symmetry between the In, Out and InOut forms, overshoot, and the names used for each
 * ease. The punch tests sample a curve densely and judge its shape by peaks and sign changes. No
 * state is shared between tests; the list of all eases and the name lookup serve several of them.
 */
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace platform {
namespace {

// Written out by hand: Linear plus ten families of three, 31 in all. A new ease must be added here
// too, or the end point test skips it and the name count no longer matches.
constexpr Ease kAll[] = {Ease::Linear,   Ease::InSine,    Ease::OutSine,  Ease::InOutSine,
                         Ease::InQuad,   Ease::OutQuad,   Ease::InOutQuad, Ease::InCubic,
                         Ease::OutCubic, Ease::InOutCubic, Ease::InExpo,  Ease::OutExpo,
                         Ease::InOutExpo, Ease::InBack,   Ease::OutBack,  Ease::InOutBack,
                         Ease::InQuart,  Ease::OutQuart,  Ease::InOutQuart, Ease::InQuint,
                         Ease::OutQuint, Ease::InOutQuint, Ease::InCirc,  Ease::OutCirc,
                         Ease::InOutCirc, Ease::InElastic, Ease::OutElastic, Ease::InOutElastic,
                         Ease::InBounce, Ease::OutBounce, Ease::InOutBounce};

// Uses the enum value as an index with no range check, so the name table must follow the enum's
// order without gaps.
std::string NameOf(Ease e) { return EnumNames<Ease>::names[static_cast<int>(e)]; }

// Compared without tolerance, so that a finished tween lands exactly on its target. A bare
// exponential such as 2^(10t - 10) would give 1/1024 at t = 0, not the 0 demanded here.
TEST(TweenEaseTest, EveryCurveStartsAtZeroEndsAtOneExactlyAndClampsProgress) {
    for (Ease e : kAll) {
        SCOPED_TRACE(NameOf(e));
        EXPECT_EQ(Evaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(e, 1.0f), 1.0f);
        EXPECT_EQ(Evaluate(e, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(e, 1.5f), 1.0f);
    }
}

// One expected point of a curve; t can be any progress, such as 0.3 or 1/2.75, not just the
// middle.
struct Midpoint {
    Ease ease;
    float t;
    float expected;
};

TEST(TweenEaseTest, KnownValuesOfTheStandardCurves) {
    const float halfRoot2 = std::sqrt(2.0f) / 2.0f;
    // The values follow from the curve formulas. InCirc at 0.6 is 1 - sqrt(1 - 0.36) = 0.2, and
    // InOutCirc at 0.3 is half of that, because the first half of an InOut curve is its In curve
    // at double speed and half height. The back cases use the default overshoot, since Evaluate
    // gets none here.
    const Midpoint cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InSine, 0.5f, 1.0f - halfRoot2},
        {Ease::OutSine, 0.5f, halfRoot2},
        {Ease::InOutSine, 0.25f, (1.0f - halfRoot2) / 2.0f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InExpo, 0.5f, 1.0f / 32.0f},
        {Ease::OutExpo, 0.5f, 1.0f - 1.0f / 32.0f},
        {Ease::InOutExpo, 0.25f, 1.0f / 64.0f},
        {Ease::InBack, 0.5f, 2.70158f * 0.125f - 1.70158f * 0.25f},
        {Ease::OutBack, 0.5f, 1.0f - 2.70158f * 0.125f + 1.70158f * 0.25f},
        {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutQuart, 0.25f, 0.03125f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InOutQuint, 0.25f, 0.015625f},
        {Ease::InCirc, 0.6f, 0.2f},
        {Ease::OutCirc, 0.4f, 0.8f},
        {Ease::InOutCirc, 0.3f, 0.1f},
        {Ease::InElastic, 0.5f, -std::pow(2.0f, -5.0f) * std::sin(-5.75f * 2.0f * 3.14159265f / 3.0f)},
        {Ease::OutElastic, 0.1f, 0.5f * std::sin(0.25f * 2.0f * 3.14159265f / 3.0f) + 1.0f},
        {Ease::InOutElastic, 0.5f, 0.5f},
        {Ease::OutBounce, 0.5f, 7.5625f * (0.5f - 1.5f / 2.75f) * (0.5f - 1.5f / 2.75f) + 0.75f},
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f},  // the first landing
        {Ease::InBounce, 0.5f, 1.0f - (7.5625f * (0.5f - 1.5f / 2.75f) * (0.5f - 1.5f / 2.75f) + 0.75f)},
        {Ease::InOutBounce, 0.5f, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(NameOf(c.ease) + " at " + std::to_string(c.t));
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(TweenEaseTest, OutCurvesMirrorInCurvesAndInOutCurvesArePointSymmetric) {
    const Ease families[][3] = {{Ease::InSine, Ease::OutSine, Ease::InOutSine},
                                {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
                                {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
                                {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
                                {Ease::InBack, Ease::OutBack, Ease::InOutBack},
                                {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
                                {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
                                {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
                                {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
                                {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce}};
    for (const auto& f : families) {
        SCOPED_TRACE(NameOf(f[0]));
        // Starts at 0.05 to sample inside the curve, away from the end points, which have their
        // own exact test.
        for (float t = 0.05f; t < 1.0f; t += 0.1f) {
            EXPECT_NEAR(Evaluate(f[1], t), 1.0f - Evaluate(f[0], 1.0f - t), 1e-5f) << "t=" << t;
            EXPECT_NEAR(Evaluate(f[2], t), 1.0f - Evaluate(f[2], 1.0f - t), 1e-5f) << "t=" << t;
        }
    }
}

// Finds the highest of 1001 evenly spaced samples. The search starts from 0, so a curve that
// stayed below zero would report 0.
float PeakOf(Ease e, float overshoot) {
    float peak = 0;
    for (int i = 0; i <= 1000; ++i) peak = std::max(peak, Evaluate(e, i / 1000.0f, overshoot));
    return peak;
}

// For overshoot s the curve 1 + (s + 1)(t - 1)^3 + s(t - 1)^2 peaks at 1 + 4s^3 / (27(s + 1)^2).
// With s = 4 that is 1 + 256/675, about 1.379; the default gives about 1.1.
TEST(TweenEaseTest, OutBackOvershootsFurtherWithALargerOvershoot) {
    // Overshoot 4 (the press-animated button's release) peaks near 1.379 at t = 7/15.
    EXPECT_NEAR(PeakOf(Ease::OutBack, 4.0f), 1.379f, 1e-3f);
    EXPECT_NEAR(PeakOf(Ease::OutBack, kDefaultOvershoot), 1.1f, 1e-3f);
    EXPECT_EQ(PeakOf(Ease::OutQuad, 4.0f), 1.0f) << "only back curves use the overshoot";
}

// The count catches a missing or extra name, and the samples spread along the enum catch names
// that have slipped out of order.
TEST(TweenEaseTest, DataFilesNameEveryEaseInEnumOrder) {
    EXPECT_EQ(std::size(EnumNames<Ease>::names), std::size(kAll));
    EXPECT_EQ(NameOf(Ease::Linear), "Linear");
    EXPECT_EQ(NameOf(Ease::OutQuad), "OutQuad");
    EXPECT_EQ(NameOf(Ease::InOutExpo), "InOutExpo");
    EXPECT_EQ(NameOf(Ease::InOutBack), "InOutBack");
    EXPECT_EQ(NameOf(Ease::OutQuart), "OutQuart");
    EXPECT_EQ(NameOf(Ease::InQuint), "InQuint");
    EXPECT_EQ(NameOf(Ease::InOutCirc), "InOutCirc");
    EXPECT_EQ(NameOf(Ease::OutElastic), "OutElastic");
    EXPECT_EQ(NameOf(Ease::InOutBounce), "InOutBounce");
}

// Proves a single hump: once a sample has dropped, no later one may rise. Both ends are checked
// separately because the loop covers only the inside of the range.
TEST(TweenPunchCurveTest, VibratoZeroGoesOutOnceToTheFullPunchAndBack) {
    float previous = 0, peak = 0, peakAt = 0;
    bool falling = false;
    for (int i = 1; i < 1000; ++i) {
        float t = i / 1000.0f, v = PunchCurve(t, 0, 1.0f);
        ASSERT_GE(v, 0.0f) << "t=" << t;
        if (v < previous) falling = true;
        if (falling) {
            ASSERT_LE(v, previous) << "rises again at t=" << t;
        }
        if (v > peak) { peak = v; peakAt = t; }
        previous = v;
    }
    EXPECT_NEAR(peak, 1.0f, 1e-5f);
    EXPECT_NEAR(peakAt, 0.5f, 1e-3f);
    EXPECT_EQ(PunchCurve(0.0f, 0, 1.0f), 0.0f);
    EXPECT_EQ(PunchCurve(1.0f, 0, 1.0f), 0.0f);
}

// Returns how often the punch crosses zero, and through the pointers its lowest value and its
// largest swing, either way, after t = 0.6. Both pointers are written unconditionally, so neither
// may be null.
int SignChanges(int vibrato, float elasticity, float* lowest, float* highestLate) {
    int changes = 0;
    float last = 0;
    *lowest = 0;
    *highestLate = 0;
    for (int i = 1; i < 10000; ++i) {
        float t = i / 10000.0f, v = PunchCurve(t, vibrato, elasticity);
        // Exact zeros are skipped and the last non-zero value is kept, so touching zero and
        // turning back is not counted, while a crossing that lands on zero counts once.
        if (v != 0 && last != 0 && (v > 0) != (last > 0)) ++changes;
        if (v != 0) last = v;
        *lowest = std::min(*lowest, v);
        if (t > 0.6f) *highestLate = std::max(*highestLate, std::abs(v));
    }
    return changes;
}

// Vibrato 10 at full elasticity crosses zero ten times. Elasticity scales only the swings behind
// the start, so 0.5 halves the deepest one and 0 removes them, leaving no crossings.
TEST(TweenPunchCurveTest, VibratoCountsSwingsAndElasticityScalesTheBackSwings) {
    float lowest, late;
    EXPECT_EQ(SignChanges(10, 1.0f, &lowest, &late), 10);
    EXPECT_LT(lowest, -0.5f);
    EXPECT_LT(late, 0.5f) << "the swings die down";

    EXPECT_EQ(SignChanges(4, 0.0f, &lowest, &late), 0) << "elasticity 0 never swings behind the start";
    EXPECT_EQ(lowest, 0.0f);

    // Called only for the depth it stores in lowest, to compare with the same vibrato at full
    // elasticity.
    SignChanges(4, 0.5f, &lowest, &late);
    float fullBack;
    SignChanges(4, 1.0f, &fullBack, &late);
    EXPECT_NEAR(lowest, fullBack * 0.5f, 1e-3f);
}

}  // namespace
}  // namespace platform
