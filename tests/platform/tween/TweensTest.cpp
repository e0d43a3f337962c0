// The manager and the life of one tween, on a float through a getter and setter.
#include "platform/tween/Tweens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "TweenTestSupport.h"

namespace platform {
namespace {

using tweentest::kFrame;

class TweenManagerTest : public tweentest::TweenTest {
protected:
    // Counting the setter calls lets a test tell "nothing was written" from "the same value was
    // written again". The ease is left at the default, so tests that expect linear values set it
    // themselves.
    Tween Float(float end, float duration) {
        return FloatTo(owner, [this] { return value; }, [this](float v) { value = v; ++writes; }, end, duration);
    }
    Object owner;
    float value = 0;
    int writes = 0;
    std::vector<std::string> calls;
};

struct TimingCase {
    float duration;
    float step;
    int frames;  // the update in which it completes
};

TEST_F(TweenManagerTest, CompletesInTheUpdateThatReachesItsDurationNeverAFrameLate) {
    // The expected count is duration / step, rounded up: 0.05 / 0.02 = 2.5 gives 3 updates, and
    // 3.05 s at 60 frames a second gives 183. Most steps have no exact float value, so their sum
    // may fall a hair short of the duration; that must not cost an extra update.
    const TimingCase cases[] = {{1.0f, kFrame, 60}, {0.25f, kFrame, 15}, {0.2f, kFrame, 12},
                                {0.5f, 0.1f, 5},    {3.05f, kFrame, 183}, {0.05f, 0.02f, 3},
                                {0.1f, 0.02f, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE("duration " + std::to_string(c.duration) + " step " + std::to_string(c.step));
        Tweens::Main().Clear();
        value = 0;
        Tween t = Float(1.0f, c.duration);
        EXPECT_EQ(FramesUntil([&] { return t.IsComplete(); }, c.step), c.frames);
        // An exact comparison: the last update has to write the end value, not something close to
        // it.
        EXPECT_EQ(value, 1.0f);
    }
}

TEST_F(TweenManagerTest, DefaultEaseIsOutQuadAndSetEaseChangesIt) {
    Tween quad = Float(1.0f, 1.0f);
    RunFrames(30);
    // OutQuad at half time is 1 - (1 - 0.5)^2 = 0.75, where a linear ease would give 0.5.
    EXPECT_NEAR(value, 0.75f, 1e-4f);

    // The first tween is only halfway. Left alive, it would go on writing the same value as the
    // second.
    quad.Kill();
    value = 0;
    Float(1.0f, 1.0f).SetEase(Ease::Linear);
    RunFrames(30);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
}

TEST_F(TweenManagerTest, NothingMovesBeforeTheFirstUpdate) {
    // Even with no duration, making the tween writes nothing. It stays active and counted until an
    // update reaches it.
    Tween t = Float(5.0f, 0.0f);
    EXPECT_EQ(value, 0.0f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(Tweens::Main().Count(), 1);
    Tweens::Main().Update(kFrame);
    EXPECT_EQ(value, 5.0f) << "a tween of duration 0 lands on its end value in its first update";
    EXPECT_TRUE(t.IsComplete());
    EXPECT_EQ(Tweens::Main().Count(), 0);
}

TEST_F(TweenManagerTest, DelayIsWaitedOutAndTheStartValueIsReadWhenItEnds) {
    Float(10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    RunFrames(12);  // 0.2 s
    EXPECT_EQ(writes, 0);
    value = 4.0f;   // someone else moves the value during the delay
    RunFrames(18);  // 0.5 s: starts
    RunFrames(30);  // 1.0 s: halfway
    // The start is read as 4 at the end of the delay, so halfway to 10 is 7. A start of 0, read
    // when the tween was made, would give 5.
    EXPECT_NEAR(value, 7.0f, 1e-3f);
    RunFrames(30);
    EXPECT_EQ(value, 10.0f);
}

TEST_F(TweenManagerTest, CallbacksRunStartThenUpdatesThenCompleteOnce) {
    Float(1.0f, 0.1f)
        .SetDelay(0.05f)
        .OnStart([&] { calls.push_back("start " + std::to_string(writes)); })
        .OnUpdate([&] { calls.push_back("update"); })
        .OnComplete([&] { calls.push_back("complete " + std::to_string(value)); });
    // The delay of 0.05 s takes 3 frames, so after 2 of them nothing may have been called.
    RunFrames(2);
    EXPECT_TRUE(calls.empty()) << "OnStart waits for the delay";
    RunFrames(20);
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.front(), "start 0") << "before the first value is written";
    // OnComplete sees the final value, so the last write comes before it.
    EXPECT_EQ(calls.back(), "complete " + std::to_string(1.0f));
    // All calls but the first and the last must be updates, which rules out a second start or
    // completion in between.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "update"), static_cast<long>(calls.size() - 2));
}

TEST_F(TweenManagerTest, TweenOfADestroyedOwnerStopsQuietly) {
    auto doomed = std::make_unique<Object>();
    float v = 0;
    int called = 0;
    // The setter counts as well as the callbacks, so a write after the owner's death would be
    // noticed too.
    Tween t = FloatTo(*doomed, [&] { return v; }, [&](float x) { v = x; ++called; }, 1.0f, 1.0f)
                  .OnUpdate([&] { ++called; })
                  .OnComplete([&] { ++called; });
    RunFrames(10);
    int before = called;
    float at = v;
    doomed.reset();
    // The handle reports this at once, before another update has run.
    EXPECT_FALSE(t.IsActive());
    RunFrames(100);
    EXPECT_EQ(called, before);
    EXPECT_EQ(v, at);
    EXPECT_FALSE(t.IsComplete());
    EXPECT_EQ(Tweens::Main().Count(), 0);
}

TEST_F(TweenManagerTest, KillStopsWithoutCompletingAndKillCompleteJumpsToTheEnd) {
    int completed = 0;
    Tween stopped = Float(1.0f, 1.0f).OnComplete([&] { ++completed; });
    RunFrames(10);
    float at = value;
    stopped.Kill();
    RunFrames(100);
    EXPECT_EQ(value, at);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(stopped.IsActive());

    // Completing a tween that is still in its delay reads its start, then ends.
    Tween finished = Float(-2.0f, 1.0f)
                         .SetDelay(5.0f)
                         .OnStart([&] { calls.push_back("start"); })
                         .OnComplete([&] { calls.push_back("complete"); });
    // The kill does all its work in the call itself, with no update in between: the start
    // callback, the write of the end value and the completion callback.
    finished.Kill(true);
    EXPECT_EQ(value, -2.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "complete"}));
    EXPECT_TRUE(finished.IsComplete());
    finished.Kill(true);
    EXPECT_EQ(calls.size(), 2u) << "a finished tween cannot complete twice";
}

TEST_F(TweenManagerTest, TweensMadeInsideCallbacksStartInTheNextUpdate) {
    float other = 0;
    Tween second;
    Float(1.0f, 0.5f).OnComplete([&] {
        // Made during update 30, so its first movement belongs to update 31. The handle is kept
        // outside the lambda so that the test can follow it.
        second = FloatTo(owner, [&] { return other; }, [&](float v) { other = v; }, 1.0f, 0.5f).SetEase(Ease::Linear);
        // Plenty more, so that the manager's storage has to grow while it is being walked.
        for (int i = 0; i < 200; ++i) Float(1.0f, 10.0f);
    });
    RunFrames(30);  // the first completes in this update; the new one has not moved
    ASSERT_TRUE(second.IsActive());
    EXPECT_EQ(other, 0.0f);
    // The 200 fillers and the second tween. The first has completed and is no longer counted.
    EXPECT_EQ(Tweens::Main().Count(), 201);
    // 15 frames are 0.25 s, half of its 0.5 s; the other half takes the 15 frames expected below.
    RunFrames(15);
    EXPECT_NEAR(other, 0.5f, 1e-4f);
    EXPECT_EQ(FramesUntil([&] { return second.IsComplete(); }), 15);
}

// A timer made during a frame (by a physics moment or an Update, before the tween update)
// starts at that frame's time: the frame's own delta led up to its making and is not its own.
TEST_F(TweenManagerTest, ATimerMadeDuringAFrameWaitsItsWholeTimeAtAnyFrameRate) {
    struct Case {
        float fps, delay;
    };
    for (const Case c : {Case{10, 1.0f}, Case{60, 1.0f}, Case{144, 1.0f}, Case{60, 0.1f}, Case{144, 0.1f},
                         Case{30, 0.25f}}) {
        SCOPED_TRACE(std::to_string(c.fps) + " fps, " + std::to_string(c.delay) + " s");
        Tweens::Main().Clear();
        // The test keeps its own clock in double, so the bounds below measure the manager's float
        // time against something finer.
        const double dt = 1.0 / c.fps;
        // -1 means "not yet" for both times, and the loop runs until the timer has fired.
        double now = 0, madeAt = -1, firedAt = -1;
        for (int frame = 1; frame <= 400 && firedAt < 0; ++frame) {
            now += dt;
            // BeginFrame tells the manager that a new frame has begun. A timer made between it and
            // the update then leaves out the delta of that update, which covers time before the
            // timer existed.
            Tweens::Main().BeginFrame();
            if (frame == 7) {  // made inside the frame, before the tween update
                madeAt = now;
                After(c.delay, [&] { firedAt = now; });
            }
            Tweens::Main().Update(static_cast<float>(dt));
        }
        ASSERT_GE(firedAt, 0.0);
        EXPECT_GE(firedAt - madeAt, c.delay - 1e-6) << "never early";
        // When the delay is no whole number of frames, the timer fires in the next one: 0.25 s at
        // 30 fps is 7.5 frames, so it fires after 8, at about 0.267 s, below the limit of about
        // 0.283.
        EXPECT_LT(firedAt - madeAt, c.delay + dt - 1e-6) << "at most one frame's rounding late";
    }
}

TEST_F(TweenManagerTest, ATweenMadeAfterTheFramesUpdateMovesInTheNextOne) {
    Tweens::Main().BeginFrame();
    Tweens::Main().Update(kFrame);
    Tween t = Float(1.0f, 0.5f).SetEase(Ease::Linear);  // late in the frame (after the update)
    // The tween was made after the last update but before this call, so the coming delta counts in
    // full: 1/60 s of 0.5 s puts the value at about 0.033.
    Tweens::Main().BeginFrame();
    Tweens::Main().Update(kFrame);
    EXPECT_NEAR(value, kFrame / 0.5f, 1e-5f) << "the next frame's delta is its own";
    EXPECT_TRUE(t.IsActive());
}

TEST_F(TweenManagerTest, ClearInsideACallbackStopsEverythingQuietly) {
    int laterCalls = 0;
    // This tween completes in update 6. It was made first, so it has its turn before the other
    // one, and the manager has to get through the rest of that update with everything cleared
    // away.
    Float(1.0f, 0.1f).OnComplete([] { Tweens::Main().Clear(); });
    Tween later = Float(1.0f, 1.0f).OnUpdate([&] { ++laterCalls; });
    RunFrames(16);
    EXPECT_EQ(laterCalls, 5) << "killed in frame 6, before its turn in that update";
    EXPECT_FALSE(later.IsActive());
    EXPECT_EQ(Tweens::Main().Count(), 0);
}

TEST_F(TweenManagerTest, GameTimeTweensStandStillWhilePausedRealTimeOnesGoOn) {
    float real = 0;
    Float(1.0f, 0.5f);
    // SetUpdate(true) puts the tween on the second argument of Update, real time, instead of the
    // game time that stands at 0 in the loop below.
    FloatTo(owner, [&] { return real; }, [&](float v) { real = v; }, 1.0f, 0.5f).SetUpdate(true);
    for (int i = 0; i < 30; ++i) Tweens::Main().Update(0.0f, kFrame);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(real, 1.0f);
}

TEST_F(TweenManagerTest, LoopsRestartFromTheStartAndCompleteOnceAtTheEnd) {
    int completed = 0;
    // Three loops mean three runs in all, 180 frames. Frame 90 is halfway through the second, and
    // completion comes another 90 frames later.
    Tween t = Float(1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(3).OnComplete([&] { ++completed; });
    RunFrames(90);
    EXPECT_NEAR(value, 0.5f, 1e-3f) << "second loop, halfway";
    EXPECT_EQ(FramesUntil([&] { return t.IsComplete(); }), 90);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenManagerTest, AFailingCallbackIsLoggedAndOnlyItsTweenStops) {
    LogCapture log;
    // It is made before the healthy tween, so the exception is thrown earlier in the same update
    // and must not keep the other from its turn.
    Tween failing = Float(1.0f, 0.1f).OnUpdate([] { throw std::runtime_error("boom"); });
    float other = 0;
    Tween healthy = FloatTo(owner, [&] { return other; }, [&](float v) { other = v; }, 1.0f, 0.1f);
    RunFrames(10);
    EXPECT_FALSE(failing.IsActive());
    EXPECT_FALSE(failing.IsComplete());
    EXPECT_TRUE(healthy.IsComplete());
    // One entry for several updates shows that the tween stopped at its first throw. Had it lived
    // on, its callback would have thrown and been logged again.
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].level, LogLevel::Error);
    EXPECT_NE(log.entries[0].message.find("boom"), std::string::npos);
}

TEST_F(TweenManagerTest, AnEmptyHandleIsInactiveAndIgnoresEverySetter) {
    Tween none;
    // The setters hand back a handle even when there is no tween, so the chain holds together.
    // FAIL() would report the completion callback if Kill(true) ran it.
    none.SetEase(Ease::OutBack).SetDelay(1).SetLoops(2).OnComplete([] { FAIL(); });
    none.Kill(true);
    EXPECT_FALSE(none.IsActive());
    EXPECT_FALSE(none.IsComplete());
    EXPECT_EQ(none.Duration(), 0.0f);
}

}  // namespace
}  // namespace platform
