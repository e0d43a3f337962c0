/*
 * Drives coroutine routines with a hand-moved game clock and checks when their steps run. Start
 * runs a routine up to its first wait; after that, each frame advances the clock and Resume
 * continues the routines whose wait is over. The steps write into a shared list, whose length
 * shows how far they got, while Count shows which routines the owner still keeps.
 */
#include "platform/scene/TimedRoutine.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Time.h"

namespace {

using platform::TimedRoutine;
using platform::TimedRoutines;

class TimedRoutineTest : public ::testing::Test {
protected:
    // The clock is shared by the process, and one test changes its scale, so it is reset on both
    // sides of a test.
    void SetUp() override { platform::Time::Reset(); }
    void TearDown() override { platform::Time::Reset(); }

    // One frame of `dt` seconds: the clock moves, then the owner's Update resumes its routines.
    void Frame(float dt) {
        // The clock has to move first, since Resume judges the waits by the new time.
        platform::Time::BeginFrame(dt);
        routines.Resume();
    }

    TimedRoutines routines;
    std::vector<std::string> steps;
};

// Each step writes where it stands, at what game time it ran.
TimedRoutine Ticker(std::vector<std::string>& out, float first, float every, int count) {
    out.push_back("start@" + std::to_string(platform::Time::time()));
    co_yield first;
    for (int i = 0; i < count; ++i) {
        out.push_back("tick@" + std::to_string(platform::Time::time()));
        // The wait also follows the last tick, so "end" comes one full interval after it.
        co_yield every;
    }
    out.push_back("end");
}

TEST_F(TimedRoutineTest, StartRunsUpToTheFirstWaitAndLaterStepsWaitTheirTurnOnGameTime) {
    routines.Start(Ticker(steps, 0.5f, 0.25f, 2));
    ASSERT_EQ(steps, std::vector<std::string>{"start@0.000000"});

    for (int i = 0; i < 4; ++i) Frame(0.1f);  // 0.4 s: still waiting
    EXPECT_EQ(steps.size(), 1u);
    Frame(0.1f);  // 0.5 s
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[1].rfind("tick@", 0), 0u);

    Frame(0.1f);
    Frame(0.1f);  // 0.7 s: the second wait of 0.25 s counts from 0.5 s
    EXPECT_EQ(steps.size(), 2u);
    Frame(0.1f);
    EXPECT_EQ(steps.size(), 3u);
    EXPECT_EQ(routines.Count(), 1u);

    // This reaches 1.1 s, past the last wait even if that counts from the frame at 0.8 s: 0.8 +
    // 0.25 = 1.05.
    for (int i = 0; i < 3; ++i) Frame(0.1f);
    EXPECT_EQ(steps.back(), "end");
    EXPECT_EQ(routines.Count(), 0u) << "an ended routine is dropped";
}

TEST_F(TimedRoutineTest, WaitsStretchWhenTheTimeScaleIsLowered) {
    platform::Time::setTimeScale(0.5f);
    routines.Start(Ticker(steps, 1.0f, 1.0f, 1));
    for (int i = 0; i < 19; ++i) Frame(0.1f);  // 1.9 s of real time = 0.95 s of game time
    EXPECT_EQ(steps.size(), 1u);
    // Two frames bring game time to 1.05 s, clear of rounding at exactly 1.0 s.
    Frame(0.1f);
    Frame(0.1f);
    EXPECT_EQ(steps.size(), 2u);
}

TEST_F(TimedRoutineTest, AZeroWaitResumesOnTheNextFrameNotTheSameOne) {
    routines.Start(Ticker(steps, 0.0f, 0.0f, 3));
    EXPECT_EQ(steps.size(), 1u);
    Frame(0.02f);
    EXPECT_EQ(steps.size(), 2u);
    Frame(0.02f);
    EXPECT_EQ(steps.size(), 3u);
}

TEST_F(TimedRoutineTest, StopAllEndsEveryRoutineEvenFromInsideAStep) {
    int ranAfterStop = 0;
    // Takes references as parameters, which the coroutine's frame keeps; captures would stay in
    // the lambda object.
    auto stopper = [](TimedRoutines& owner, int& after) -> TimedRoutine {
        co_yield 0.1f;
        owner.StopAll();  // the step stops its own owner: the frame it runs in must survive
        co_yield 0.1f;
        ++after;
    };
    // Started first, so it runs before the Ticker whose tick is due in the same frame.
    routines.Start(stopper(routines, ranAfterStop));
    routines.Start(Ticker(steps, 0.1f, 0.1f, 10));
    Frame(0.1f);
    EXPECT_EQ(routines.Count(), 0u);
    for (int i = 0; i < 5; ++i) Frame(0.1f);
    EXPECT_EQ(ranAfterStop, 0);
    EXPECT_EQ(steps.size(), 1u) << "the second routine was stopped before its first tick";
}

TEST_F(TimedRoutineTest, AThrowingStepEndsOnlyItsRoutineAndTheFailureReachesTheOwner) {
    auto failing = []() -> TimedRoutine {
        co_yield 0.1f;
        throw std::runtime_error("boom");
    };
    routines.Start(failing());
    routines.Start(Ticker(steps, 0.1f, 0.1f, 5));
    // Frame is split here so that only Resume is expected to throw.
    platform::Time::BeginFrame(0.1f);
    EXPECT_THROW(routines.Resume(), std::runtime_error);
    EXPECT_EQ(steps.size(), 2u) << "the other routine still ran in that frame";
    EXPECT_EQ(routines.Count(), 1u);
}

TEST_F(TimedRoutineTest, ARoutineThatEndsBeforeItsFirstWaitIsNotKept) {
    auto instant = [](int& ran) -> TimedRoutine {
        ++ran;
        co_return;
    };
    int ran = 0;
    // Runs to its end inside Start, leaving nothing to resume.
    routines.Start(instant(ran));
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(routines.Count(), 0u);
}

}  // namespace
