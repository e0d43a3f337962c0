/*
 * Posts closures to a MainThreadQueue, directly or with a delay, and drains it by hand to see
 * which ran, in what order and on which thread. Tasks run only inside Drain, so the test thread
 * plays the main loop, and tests with real timers keep draining in a loop until a condition holds.
 * Most tasks just append a name to a shared list that is then compared whole. The last tests cover
 * thread binding and shutting down while a timer is waiting.
 */
#include "platform/services/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Threads.h"

using namespace std::chrono_literals;
using platform::MainThreadQueue;

namespace {

class MainThreadQueueTest : public ::testing::Test {
protected:
    // Drains until `done` holds; the bound only keeps a broken queue from hanging the run.
    template <class Pred>
    bool DrainUntil(Pred done, std::chrono::seconds bound = 20s) {
        const auto giveUp = std::chrono::steady_clock::now() + bound;
        // The condition is checked before the first drain, so nothing runs if it already holds.
        // Running out of time returns false and leaves it to the caller to fail the test.
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            queue.Drain();
            // The short sleep gives the timer thread room to post and keeps this loop from
            // spinning.
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    // The name is moved into the closure, so it outlives the call; the fixture is held by pointer
    // and must still exist when the task runs.
    auto Record(std::string name) {
        return [this, name = std::move(name)] { ran.push_back(name); };
    }

    // Members are destroyed in reverse order, so ran goes before the queue does. Tasks still
    // waiting at that point, such as the 24 hour ones, must be dropped and not run.
    MainThreadQueue queue;
    std::vector<std::string> ran;
};

TEST_F(MainThreadQueueTest, DrainRunsPostedTasksOnceInPostOrder) {
    for (const char* name : {"a", "b", "c"}) queue.Post(Record(name));
    EXPECT_TRUE(ran.empty()) << "Post must never run the task inline";

    // Drain returns how many tasks it ran, here 3, and then 0 once the queue is empty.
    EXPECT_EQ(queue.Drain(), 3);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(queue.Drain(), 0);
    EXPECT_EQ(ran.size(), 3u);
}

TEST_F(MainThreadQueueTest, TasksPostedWhileDrainingWaitForTheNextDrain) {
    // This task posts while Drain is running it, so Drain can't be holding a lock that Post needs.
    // The new task must wait: the first drain counts 2 and not 3. Otherwise a task that reposts
    // itself would keep one Drain going forever.
    queue.Post([this] {
        ran.push_back("first");
        queue.Post(Record("posted inside"));
    });
    queue.Post(Record("second"));

    EXPECT_EQ(queue.Drain(), 2);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(queue.Drain(), 1);
    EXPECT_EQ(ran.back(), "posted inside");
}

TEST_F(MainThreadQueueTest, PostsFromManyThreadsAllArriveKeepingEachThreadsOrder) {
    if (!platform::kThreadsAvailable) GTEST_SKIP() << "this build has no threads";

    constexpr int kThreads = 8, kPerThread = 2000;
    std::vector<std::vector<int>> seen(kThreads);  // touched only by the draining thread
    int arrived = 0;
    std::vector<std::thread> posters;
    // The thread number is captured by value because the loop variable changes while the threads
    // run.
    for (int t = 0; t < kThreads; ++t)
        posters.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i)
                queue.Post([&, t, i] {
                    // The inner closures run on the draining thread, so seen and arrived need no
                    // lock even though eight threads post.
                    seen[t].push_back(i);
                    ++arrived;
                });
        });
    // Drain while the posters are still busy.
    EXPECT_TRUE(DrainUntil([&] { return arrived == kThreads * kPerThread; }));
    // Joined before the locals they refer to go out of scope.
    for (auto& p : posters) p.join();

    // All 16000 tasks (8 times 2000) were counted, so anything left here would be a duplicate.
    EXPECT_EQ(queue.Drain(), 0);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kPerThread)) << "thread " << t;
        for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
    }
}

TEST_F(MainThreadQueueTest, ZeroDelayIsQueuedNotRunInline) {
    // A single Drain right afterwards must find the task, so a zero delay has to be queued during
    // the call; going through the timer thread would make this a race.
    queue.PostAfter(0ms, Record("zero"));
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(queue.Drain(), 1);
    EXPECT_EQ(ran, std::vector<std::string>{"zero"});
}

TEST_F(MainThreadQueueTest, DelayedTaskRunsOnTheDrainingThreadNoEarlierThanItsDelay) {
    // Taken before PostAfter, so the measured span can't come out shorter than the real delay.
    const auto postedAt = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point ranAt;
    std::thread::id ranOn;
    queue.PostAfter(60ms, [&] {
        ranAt = std::chrono::steady_clock::now();
        ranOn = std::this_thread::get_id();
    });

    // A default thread id belongs to no thread, so ranOn also serves as the sign that the task has
    // run.
    ASSERT_TRUE(DrainUntil([&] { return ranOn != std::thread::id(); }));
    EXPECT_GE(ranAt - postedAt, 60ms);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(MainThreadQueueTest, DelayedTasksPostInDueOrderThenCallOrder) {
    queue.PostAfter(24h, Record("tomorrow"));
    queue.PostAfter(150ms, Record("late"));
    queue.PostAfter(30ms, Record("soon 1"));
    queue.PostAfter(30ms, Record("soon 2"));
    queue.Post(Record("now"));

    // The empty check comes first because back() on an empty vector is undefined. Waiting for
    // "late" also shows that "tomorrow", posted first, neither ran nor held up the others.
    ASSERT_TRUE(DrainUntil([&] { return !ran.empty() && ran.back() == "late"; }));
    EXPECT_EQ(ran, (std::vector<std::string>{"now", "soon 1", "soon 2", "late"}));
}

TEST_F(MainThreadQueueTest, SoonerTimerIsNotHeldUpByALaterOneAlreadyWaiting) {
    queue.PostAfter(24h, Record("tomorrow"));
    std::this_thread::sleep_for(5ms);  // let the timer thread settle into its long wait
    // The timer thread is already waiting for a task due in a day, so this call has to wake it to
    // look at the earlier deadline.
    queue.PostAfter(10ms, Record("soon"));

    ASSERT_TRUE(DrainUntil([&] { return !ran.empty(); }));
    EXPECT_EQ(ran, std::vector<std::string>{"soon"});
}

TEST_F(MainThreadQueueTest, NegativeDelayIsRejected) {
    EXPECT_THROW(queue.PostAfter(-1ms, Record("never")), std::invalid_argument);
    // The refused task must not have been queued before the exception was thrown.
    EXPECT_EQ(queue.Drain(), 0);
}

TEST_F(MainThreadQueueTest, ResetDropsPendingTasksAndTimersAndTimersWorkAfterIt) {
    queue.Post(Record("pending"));
    queue.PostAfter(5ms, Record("timer before reset"));
    queue.Reset();
    // One timer thread posts in due order, so a surviving earlier timer would land first.
    queue.PostAfter(40ms, Record("timer after reset"));

    ASSERT_TRUE(DrainUntil([&] { return !ran.empty(); }));
    EXPECT_EQ(ran, std::vector<std::string>{"timer after reset"});
}

TEST_F(MainThreadQueueTest, ResetInsideATaskDropsTheRestOfThatDrain) {
    // Drain has to notice the reset after this task returns. It then counts 1 and leaves out
    // "dropped", and the second Drain shows it was not put back either.
    queue.Post([this] {
        ran.push_back("resets");
        queue.Reset();
    });
    queue.Post(Record("dropped"));

    EXPECT_EQ(queue.Drain(), 1);
    EXPECT_EQ(queue.Drain(), 0);
    EXPECT_EQ(ran, std::vector<std::string>{"resets"});
}

TEST_F(MainThreadQueueTest, FailingTaskIsLoggedAndTheRestStillRun) {
    platform::LogCapture log;
    queue.Post([] { throw std::runtime_error("boom"); });
    queue.Post(Record("after"));

    // The task that throws counts as run, so the result is 2 although only "after" left a name.
    EXPECT_EQ(queue.Drain(), 2);
    EXPECT_EQ(ran, std::vector<std::string>{"after"});
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].level, platform::LogLevel::Error);
    EXPECT_EQ(log.entries[0].message, "MainThreadQueue: task failed: boom");
}

TEST_F(MainThreadQueueTest, MainThreadIsTheBoundOneAndOnlyItMayDrain) {
    if (!platform::kThreadsAvailable) GTEST_SKIP() << "this build has no threads";

    EXPECT_TRUE(queue.IsMainThread());
    // Both start as true, so only the other thread's answers can make the checks pass.
    bool otherIsMain = true, otherMayDrain = true;
    std::thread([&] {
        otherIsMain = queue.IsMainThread();
        try {
            queue.Drain();
        } catch (const std::logic_error&) {
            // Caught inside the thread because an exception leaving a thread's function ends the
            // whole process.
            otherMayDrain = false;
        }
    }).join();
    EXPECT_FALSE(otherIsMain);
    EXPECT_FALSE(otherMayDrain);

    // Binding moves the role: this thread loses it to one that has already ended, and takes it
    // back by binding again.
    std::thread([&] { queue.BindToCurrentThread(); }).join();
    EXPECT_FALSE(queue.IsMainThread());
    queue.BindToCurrentThread();
    EXPECT_TRUE(queue.IsMainThread());
}

TEST(MainThreadQueueLifetime, DestroyingWithAWaitingTimerDoesNotHang) {
    auto queue = std::make_unique<MainThreadQueue>();
    queue->PostAfter(24h, [] {});
    queue.reset();  // must stop the timer thread promptly instead of waiting a day
    SUCCEED();
}

#if GTEST_HAS_DEATH_TEST  // a child process: not under node
TEST(MainThreadQueueLifetime, ProcessExitsCleanlyWithTheMainQueueTimerRunning) {
    // This style starts the test program afresh for the child instead of continuing from a plain
    // fork, which matters when threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            MainThreadQueue::Main().PostAfter(24h, [] {});
            std::exit(7);  // static destruction joins the timer thread
        },
        ::testing::ExitedWithCode(7), "");
}
#endif

}  // namespace
