// Sequences: where each part lands on the timeline and who drives it.
#include "platform/tween/Sequence.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "TweenTestSupport.h"

namespace platform {
namespace {

using tweentest::kFrame;

class TweenSequenceTest : public tweentest::TweenTest {
protected:
    // A float tween that records the frame of its start and of its end under `name`.
    Tween Part(const std::string& name, float duration) {
        // A std::map keeps its elements in place as others are added, so the accessors can hold
        // this reference for the life of the tween. A new name starts at 0, which makes the part
        // run from 0 to 1.
        auto& v = values[name];
        return FloatTo(owner, [&v] { return v; }, [&v](float x) { v = x; }, 1.0f, duration)
            .SetEase(Ease::Linear)
            .OnStart([this, name] { events.push_back(name + " start " + std::to_string(frame)); })
            .OnComplete([this, name] { events.push_back(name + " end " + std::to_string(frame)); });
    }
    // The frame is read when the callback runs, not when it is made, so a mark tells the update
    // that fired it.
    std::function<void()> Mark(const std::string& name) {
        return [this, name] { events.push_back(name + " " + std::to_string(frame)); };
    }
    // The counter goes up before the update, so callbacks see the number of the update they run
    // in, counted from 1.
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            ++frame;
            Tweens::Main().Update(kFrame);
        }
    }

    Object owner;
    std::map<std::string, float> values;
    std::vector<std::string> events;
    int frame = 0;
};

TEST_F(TweenSequenceTest, AppendJoinInsertIntervalAndCallbacksLandWhereTheySay) {
    // Timeline (s): A 0-1, B joins A 0-0.5, wait 1-1.5, "cb" at 1.5, C inserted 0.25-0.5,
    // D appended after everything 1.5-2, "mid" at 0.75.
    Sequence s = Tweens::Main().Sequence();
    // Join puts B at the start of the part appended last (0 s), while Append and AppendInterval
    // work from the end of the timeline. Insert and InsertCallback take an absolute time and here
    // leave that end at 1.5 s, which is why D still runs from 1.5 to 2.
    s.Append(Part("A", 1.0f))
        .Join(Part("B", 0.5f))
        .AppendInterval(0.5f)
        .AppendCallback(Mark("cb"))
        .Insert(0.25f, Part("C", 0.25f))
        .Append(Part("D", 0.5f))
        .InsertCallback(0.75f, Mark("mid"))
        .OnComplete(Mark("sequence end"));
    EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
    // Ten frames more than the 120 needed, so anything that fired a second time would show up in
    // the list.
    Step(130);
    // At 60 frames a second: 0.25 s = frame 15, 0.5 s = 30, 0.75 s = 45, 1 s = 60, 1.5 s = 90, 2 s = 120.
    EXPECT_EQ(events, (std::vector<std::string>{
                          "A start 1", "B start 1", "C start 15", "B end 30", "C end 30", "mid 45",
                          "A end 60", "cb 90", "D start 90", "D end 120", "sequence end 120"}));
    EXPECT_EQ(values["D"], 1.0f);
}

TEST_F(TweenSequenceTest, ThePartsArePlayedByTheSequenceAlone) {
    Sequence s = Tweens::Main().Sequence();
    s.AppendInterval(1.0f).Append(Part("A", 1.0f));
    EXPECT_EQ(Tweens::Main().Count(), 1) << "the tween belongs to the sequence now";
    Step(30);
    // Frame 30 is 0.5 s, still inside the interval. A tween that the manager also drove by itself
    // would have moved by now.
    EXPECT_EQ(values["A"], 0.0f) << "not moved before its place on the timeline";
    Step(60);
    // 30 + 60 frames are 1.5 s, so A is 0.5 s into its linear second and stands at 0.5. Being
    // driven twice per update would put it further on.
    EXPECT_NEAR(values["A"], 0.5f, 1e-4f) << "moved once per update, not twice";
}

TEST_F(TweenSequenceTest, APartsOwnDelayCountsInItsLength) {
    Sequence s = Tweens::Main().Sequence();
    // The part takes 0.5 s of delay and 0.5 s of motion, so the callback lands at 1 s. OnStart
    // still waits for the delay and reports frame 30, not frame 1.
    s.Append(Part("A", 0.5f).SetDelay(0.5f)).AppendCallback(Mark("after"));
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    Step(70);
    EXPECT_EQ(events, (std::vector<std::string>{"A start 30", "A end 60", "after 60"}));
}

TEST_F(TweenSequenceTest, ASequenceInsideASequencePlaysOnTheOuterTimeline) {
    Sequence inner = Tweens::Main().Sequence();
    inner.AppendInterval(0.25f).AppendCallback(Mark("inner"));
    Sequence outer = Tweens::Main().Sequence();
    // The inner callback sits at 0.5 + 0.25 = 0.75 s of the outer timeline, frame 45. The outer
    // callback is due at the same moment and follows it, because the inner sequence was appended
    // first.
    outer.AppendInterval(0.5f).Append(inner).AppendCallback(Mark("outer"));
    EXPECT_FLOAT_EQ(outer.Duration(), 0.75f);
    Step(60);
    EXPECT_EQ(events, (std::vector<std::string>{"inner 45", "outer 45"}));
}

TEST_F(TweenSequenceTest, APartWhoseTargetDiesStopsQuietlyAndTheRestPlaysOn) {
    auto doomed = std::make_unique<Object>();
    float v = 0;
    int doomedEnds = 0;
    Sequence s = Tweens::Main().Sequence();
    // This part has an owner of its own, while A belongs to the fixture's. When the first owner
    // dies at frame 30, the part keeps its second on the timeline, so "cb" stays at frame 60.
    s.Append(FloatTo(*doomed, [&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f).OnComplete([&] { ++doomedEnds; }))
        .Join(Part("A", 1.0f))
        .AppendCallback(Mark("cb"));
    Step(30);
    doomed.reset();
    Step(40);
    EXPECT_EQ(doomedEnds, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"A start 1", "A end 60", "cb 60"}));
    EXPECT_TRUE(s.IsComplete());
}

TEST_F(TweenSequenceTest, AnOwnedSequenceDiesWithItsOwner) {
    auto owner2 = std::make_unique<Object>();
    Tween part = Part("A", 1.0f);
    Sequence s = Tweens::Main().Sequence();
    // The part belongs to the fixture's owner, which outlives the test, so the death of the
    // sequence's owner is the one thing here that can stop it.
    s.SetOwner(*owner2).Append(part).AppendCallback(Mark("cb")).OnComplete(Mark("end"));
    Step(10);
    owner2.reset();
    Step(100);
    EXPECT_EQ(events, (std::vector<std::string>{"A start 1"}));
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(part.IsActive()) << "its parts stop with it";
}

TEST_F(TweenSequenceTest, KillCompleteRunsEveryRemainingPartInTimelineOrder) {
    Sequence s = Tweens::Main().Sequence();
    s.Append(Part("A", 1.0f)).AppendCallback(Mark("cb")).Append(Part("B", 1.0f)).OnComplete(Mark("end"));
    Step(30);
    // No update runs during the kill, so everything it triggers carries frame 30. B has not begun
    // yet, so it has to start before it can end.
    s.Kill(true);
    EXPECT_EQ(events, (std::vector<std::string>{"A start 1", "A end 30", "cb 30", "B start 30", "B end 30", "end 30"}));
    EXPECT_EQ(values["A"], 1.0f);
    EXPECT_EQ(values["B"], 1.0f);
}

TEST_F(TweenSequenceTest, RefusesPartsItCannotPlayAndSaysSo) {
    LogCapture log;
    Tween played = Part("played", 1.0f);
    // This update makes the first tween one that has already started. The others are made after
    // it, so each is refused for a reason of its own.
    Step(1);
    Tween looping = Part("looping", 1.0f).SetLoops(-1);
    Sequence other = Tweens::Main().Sequence();
    Tween taken = Part("taken", 1.0f);
    other.Append(taken);

    Sequence s = Tweens::Main().Sequence();
    // Four refusals, one warning each: a tween already under way, one that loops without end and
    // so has no length to place, one that another sequence holds, and the sequence itself.
    s.Append(played).Append(looping).Join(taken).Append(s);
    EXPECT_EQ(log.entries.size(), 4u);
    EXPECT_EQ(s.Duration(), 0.0f);
    EXPECT_TRUE(played.IsActive()) << "a refused tween goes on by itself";

    Sequence playing = Tweens::Main().Sequence();
    playing.AppendInterval(1.0f);
    Step(1);
    // Both calls are refused because the sequence has had its first update. That brings the
    // warnings from 4 to 6 and leaves the duration at 1 s.
    playing.AppendInterval(1.0f).Append(Part("late", 1.0f));
    EXPECT_EQ(log.entries.size(), 6u) << "a playing sequence takes nothing more";
    EXPECT_FLOAT_EQ(playing.Duration(), 1.0f);
    for (const auto& e : log.entries) EXPECT_EQ(e.level, LogLevel::Warning);
}

TEST_F(TweenSequenceTest, AnEmptySequenceCompletesInItsFirstUpdate) {
    Sequence s = Tweens::Main().Sequence();
    s.OnComplete(Mark("end"));
    EXPECT_TRUE(events.empty());
    Step(1);
    EXPECT_EQ(events, (std::vector<std::string>{"end 1"}));
}

// Timer sequences: After(seconds, fn).
class TweenTimerTest : public TweenSequenceTest {};

TEST_F(TweenTimerTest, FiresOnceInTheUpdateThatReachesItsTime) {
    // The due frame is seconds times 60, so 0.05 s gives 3. A time of 0 still needs one update.
    // 1/60 has no exact float value, so these cases also show that summed rounding does not push a
    // timer into the next frame.
    const std::pair<float, int> cases[] = {{1.0f, 60}, {0.05f, 3}, {0.25f, 15}, {0.1f, 6}, {3.0f, 180}, {0.0f, 1}};
    for (auto [seconds, frameDue] : cases) {
        SCOPED_TRACE(seconds);
        events.clear();
        frame = 0;
        Tween t = After(seconds, Mark("fired"));
        // The five extra frames would reveal a timer that fires again.
        Step(frameDue + 5);
        EXPECT_EQ(events, (std::vector<std::string>{"fired " + std::to_string(frameDue)}));
        EXPECT_TRUE(t.IsComplete());
    }
    EXPECT_EQ(Tweens::Main().Count(), 0);
}

TEST_F(TweenTimerTest, ATimerStartedByATimerCountsFromTheNextUpdate) {
    // The second timer is made inside update 15 and gets nothing of that update's delta. Its 15
    // frames are 16 to 30; counting update 15 as well would fire it at 29.
    After(0.25f, [this] { events.push_back("first " + std::to_string(frame)); After(0.25f, Mark("second")); });
    Step(40);
    EXPECT_EQ(events, (std::vector<std::string>{"first 15", "second 30"}));
}

TEST_F(TweenTimerTest, RunsOnGameTimeAndCanBeCancelled) {
    After(0.1f, Mark("game"));
    Tween cancelled = After(0.1f, Mark("cancelled"));
    // The first argument is game time and the second real time. Half a second of real time passes
    // here, well beyond the 0.1 s of both timers. Update is called directly, so `frame` stays 0
    // and the later "game 6" counts game frames alone.
    for (int i = 0; i < 30; ++i) Tweens::Main().Update(0.0f, kFrame);  // paused
    EXPECT_TRUE(events.empty());
    cancelled.Kill();
    Step(6);
    EXPECT_EQ(events, (std::vector<std::string>{"game 6"}));
}

TEST_F(TweenTimerTest, AnOwnedTimerIsDroppedWhenItsOwnerIsDestroyedFirst) {
    auto owner2 = std::make_unique<Object>();
    After(owner2.get(), 0.5f, Mark("owned"));
    // A null owner ties the timer to no object, so it outlasts the one destroyed at frame 10 and
    // fires at 0.5 s, frame 30.
    After(nullptr, 0.5f, Mark("free"));
    Step(10);
    owner2.reset();
    Step(30);
    EXPECT_EQ(events, (std::vector<std::string>{"free 30"}));
}

}  // namespace
}  // namespace platform
