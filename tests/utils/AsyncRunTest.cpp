/*
 * Tests running work later on the main thread and reporting its failures as a log line. The test
 * thread binds itself to the main-thread queue, schedules through AsyncRun, and nothing scheduled
 * runs until the test drains the queue. Delayed runs an action after a number of whole seconds,
 * while StartFunction calls a function that returns a Task and watches that task. Failures of
 * either end as one Info line starting with "Task Exception: ", which TaskExceptionLines collects
 * from the captured log. The queue and time scale are global, so they are reset around each test.
 */
#include "utils/AsyncRun.h"

#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <functional>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Threads.h"
#include "platform/core/Time.h"
#include "platform/services/MainThreadQueue.h"

namespace {

using Mirel::Utils::AsyncRun;
using Mirel::Utils::Task;
using Mirel::Utils::TaskError;
using platform::LogCapture;
using platform::LogLevel;
using platform::MainThreadQueue;
using Clock = std::chrono::steady_clock;

// The test thread plays the main thread and drains the queue by hand.
class AsyncRunFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Binding comes first because scheduling is refused on any other thread, as the last test
        // shows.
        queue().BindToCurrentThread();
        queue().Reset();
    }
    void TearDown() override {
        queue().Reset();
        // One test pauses the game and leaves it to this line to set the time scale back.
        platform::Time::setTimeScale(1);
    }
    static MainThreadQueue& queue() { return MainThreadQueue::Main(); }

    // Drains until `done` holds; gives up after a generous real-time bound so a fault fails the
    // test instead of hanging it.
    static bool DrainUntil(const std::function<bool()>& done, std::chrono::seconds bound = std::chrono::seconds(10)) {
        const auto giveUp = Clock::now() + bound;
        // The condition is tested before the first drain, so one that already holds returns true
        // without running anything.
        while (!done()) {
            if (Clock::now() > giveUp) return false;
            queue().Drain();
            // Gives real time a chance to pass between drains, since the waits are real ones,
            // without keeping a processor busy.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    std::vector<std::string> TaskExceptionLines() const {
        std::vector<std::string> lines;
        for (const auto& e : log.entries)
            if (e.message.rfind("Task Exception: ", 0) == 0) {
                // A report at another level marks the test as failed but is still collected, so
                // the checks on the text go on.
                EXPECT_EQ(e.level, LogLevel::Info);
                lines.push_back(e.message);
            }
        return lines;
    }

    LogCapture log;
};

TEST_F(AsyncRunFixture, ZeroDelayRunsOnceOnTheMainThreadAfterTheCallReturns) {
    int runs = 0;
    std::thread::id ranOn;
    AsyncRun::Delayed([&] { ++runs; ranOn = std::this_thread::get_id(); }, 0);
    EXPECT_EQ(runs, 0);  // never inside the call
    queue().Drain();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    // Further drains would show an action that was left in the queue or scheduled twice.
    for (int i = 0; i < 3; ++i) queue().Drain();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(log.entries.empty());
}

// One delay and whether its action runs in the first drain. The output operator makes a failing
// case print as a sentence instead of raw bytes.
struct TruncationCase {
    float delay;
    bool runsInFirstPass;
    friend std::ostream& operator<<(std::ostream& os, const TruncationCase& c) {
        return os << c.delay << " s" << (c.runsInFirstPass ? " runs in the first pass" : " waits");
    }
};

class DelayedTruncation : public AsyncRunFixture, public ::testing::WithParamInterface<TruncationCase> {};

// Fractions of a second are dropped: anything under one second (either way) waits no time.
TEST_P(DelayedTruncation, UnderOneSecondWaitsNoTime) {
    int runs = 0;
    AsyncRun::Delayed([&] { ++runs; }, GetParam().delay);
    // Drained only once: the 1 s action is then still waiting and holds a reference to the local
    // runs, so it must not be run after this test returns.
    queue().Drain();
    EXPECT_EQ(runs, GetParam().runsInFirstPass ? 1 : 0) << GetParam().delay;
}

// 0.999 and -0.999 both drop to 0 whole seconds and run at once, while 1.0 keeps its full second
// and is still waiting after the first drain.
INSTANTIATE_TEST_SUITE_P(Cases, DelayedTruncation,
                         ::testing::Values(TruncationCase{0.25f, true}, TruncationCase{0.999f, true},
                                           TruncationCase{-0.5f, true}, TruncationCase{-0.999f, true},
                                           TruncationCase{1.0f, false}));

TEST_F(AsyncRunFixture, WholeSecondsAreWaitedInRealTimeEvenWhenTheGameIsPaused) {
    platform::Time::setTimeScale(0);
    int runs = 0;
    Clock::time_point ranAt;
    const auto calledAt = Clock::now();
    AsyncRun::Delayed([&] { ++runs; ranAt = Clock::now(); }, 1.7f);  // waits 1000 ms, not 1700
    queue().Drain();
    EXPECT_EQ(runs, 0);
    // An ASSERT, because ranAt has no meaning until the action has run.
    ASSERT_TRUE(DrainUntil([&] { return runs > 0; }));
    // Only the lower limit is checked, as a busy machine may deliver the action late.
    EXPECT_GE(ranAt - calledAt, std::chrono::milliseconds(1000));
    EXPECT_EQ(runs, 1);
}

TEST_F(AsyncRunFixture, MinusOneSecondOrLessIsReportedAndTheActionNeverRuns) {
    int runs = 0;
    AsyncRun::Delayed([&] { ++runs; }, -1.0f);
    // Fractions are dropped toward zero, so -7.5 s becomes -7 s and is reported as -7000 ms.
    AsyncRun::Delayed([&] { ++runs; }, -7.5f);
    ASSERT_TRUE(DrainUntil([&] { return TaskExceptionLines().size() == 2; }));
    for (int i = 0; i < 3; ++i) queue().Drain();
    EXPECT_EQ(runs, 0);
    // Indexing is possible because the ASSERT above has established that there are two lines.
    const auto lines = TaskExceptionLines();
    EXPECT_NE(lines[0].find("-1000 ms"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("-7000 ms"), std::string::npos) << lines[1];
    for (const auto& line : lines) EXPECT_TRUE(line.ends_with(", ErrorId: ")) << line;
}

TEST_F(AsyncRunFixture, DelayThatCannotBeCountedIsReported) {
    int runs = 0;
    // NaN has no whole number of seconds, and 1e12 s comes to 1e15 ms, far more than a 32-bit
    // count holds. Both must end in a report, not in a run.
    AsyncRun::Delayed([&] { ++runs; }, std::numeric_limits<float>::quiet_NaN());
    AsyncRun::Delayed([&] { ++runs; }, 1e12f);
    ASSERT_TRUE(DrainUntil([&] { return TaskExceptionLines().size() == 2; }));
    EXPECT_EQ(runs, 0);
}

// A way to fail and the complete line it must produce. The name becomes part of the test's name,
// so it has to be unique and made of letters, digits or underscores.
struct FailureCase {
    const char* name;
    std::function<void()> fail;
    std::string expectedLine;
    friend std::ostream& operator<<(std::ostream& os, const FailureCase& c) { return os << '"' << c.expectedLine << '"'; }
};

class TaskExceptionLine : public AsyncRunFixture, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(TaskExceptionLine, IsExactlyOneInfoLineWithTheMessageAndTheErrorId) {
    const auto& c = GetParam();
    AsyncRun::Delayed(c.fail, 0);
    queue().Drain();
    for (int i = 0; i < 3; ++i) queue().Drain();
    // Comparing the whole list checks the text and also that the failure is reported just once.
    EXPECT_EQ(TaskExceptionLines(), std::vector<std::string>{c.expectedLine});
    EXPECT_EQ(log.entries.size(), 1u);  // the failure goes no further (the queue logs nothing)
}

// std::any keeps the exact type it is given, so the cases wrap text in std::string; a bare literal
// would be stored as a const char pointer.
TaskError WithData(const char* message, const char* key, std::any value) {
    TaskError e(message);
    e.Data[key] = std::move(value);
    return e;
}

// The id is filled in only for a string stored under "ErrorId". A number, another key, no entry or
// a plain exception leaves it empty, and something thrown that is not an exception is reported as
// "unknown error".
INSTANTIATE_TEST_SUITE_P(
    Cases, TaskExceptionLine,
    ::testing::Values(
        FailureCase{"TextId", [] { throw WithData("M", "ErrorId", std::string("X")); }, "Task Exception: M, ErrorId: X"},
        FailureCase{"NoEntry", [] { throw TaskError("no id here"); }, "Task Exception: no id here, ErrorId: "},
        FailureCase{"NumberId", [] { throw WithData("M", "ErrorId", 42); }, "Task Exception: M, ErrorId: "},
        FailureCase{"OtherKey", [] { throw WithData("M", "Code", std::string("X")); }, "Task Exception: M, ErrorId: "},
        FailureCase{"PlainError", [] { throw std::runtime_error("plain"); }, "Task Exception: plain, ErrorId: "},
        FailureCase{"NotAnException", [] { throw 7; }, "Task Exception: unknown error, ErrorId: "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AsyncRunFixture, FailureAfterARealWaitIsReportedOnTheMainThread) {
    std::thread::id ranOn;
    AsyncRun::Delayed(
        [&] {
            ranOn = std::this_thread::get_id();
            throw WithData("late", "ErrorId", std::string("E7"));
        },
        1);
    // The one-second wait is real, so a single drain would be too early.
    ASSERT_TRUE(DrainUntil([&] { return !TaskExceptionLines().empty(); }));
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(TaskExceptionLines(), std::vector<std::string>{"Task Exception: late, ErrorId: E7"});
}

TEST_F(AsyncRunFixture, StartedTaskCompletesAtTheWrappersFirstWaitNotAtTheWorksEnd) {
    Task work;
    int calls = 0;
    const Task started = AsyncRun::StartFunction([&] {
        ++calls;
        // Returns a copy that shares its state with the local work, so failing work further down
        // is seen by the wrapper holding the copy.
        return work;
    });
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(started.IsCompleted());  // scheduled, not run inline

    queue().Drain();
    EXPECT_EQ(calls, 1);
    // The function has been called and its task is unfinished, yet the caller's task is already
    // complete: it covers starting the work, not finishing it.
    EXPECT_TRUE(started.IsCompleted());
    EXPECT_FALSE(started.IsFaulted());
    EXPECT_TRUE(log.entries.empty());

    // There is no drain before the next check: a failure on the main thread is logged within this
    // call.
    work.Fail(std::make_exception_ptr(std::runtime_error("after the wait")));
    EXPECT_EQ(TaskExceptionLines(), std::vector<std::string>{"Task Exception: after the wait, ErrorId: "});
    EXPECT_FALSE(started.IsFaulted());  // the failure never reaches the caller's task
}

TEST_F(AsyncRunFixture, WorkFinishedOnAnotherThreadIsReportedBackOnTheMainThread) {
    if (!platform::kThreadsAvailable) GTEST_SKIP() << "this build has no threads";

    Task work;
    AsyncRun::StartFunction([&] { return work; });
    // Drains first so that the wrapper is already waiting on work when the other thread fails it.
    queue().Drain();
    // Joining at once guarantees that Fail has finished before the log is read. The report still
    // waits in the queue until the next drain.
    std::thread([work] { work.Fail(std::make_exception_ptr(std::runtime_error("elsewhere"))); }).join();
    EXPECT_TRUE(TaskExceptionLines().empty());  // handed back, not logged on the worker
    queue().Drain();
    EXPECT_EQ(TaskExceptionLines(), std::vector<std::string>{"Task Exception: elsewhere, ErrorId: "});
}

TEST_F(AsyncRunFixture, FunctionThatThrowsBeforeReturningATaskIsReported) {
    // The return type is spelled out because a lambda that only throws would otherwise return
    // void.
    const Task started = AsyncRun::StartFunction([]() -> Task { throw std::runtime_error("at once"); });
    queue().Drain();
    EXPECT_TRUE(started.IsCompleted());
    EXPECT_FALSE(started.IsFaulted());
    EXPECT_EQ(TaskExceptionLines(), std::vector<std::string>{"Task Exception: at once, ErrorId: "});
}

TEST_F(AsyncRunFixture, SucceedingWorkLogsNothing) {
    int runs = 0;
    const Task started = AsyncRun::StartFunction([&] {
        ++runs;
        return Task::CompletedTask();
    });
    queue().Drain();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(started.IsCompleted());
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(AsyncRunFixture, AFailingReportEndsTheWrapperQuietly) {
    std::vector<std::string> written;
    // Throws only for the report itself; any other message is kept in written, which would reveal
    // the queue logging a failed task.
    auto previous = platform::Log::SetSink([&](const platform::LogEntry& e) {
        if (e.message.rfind("Task Exception: ", 0) == 0) throw std::runtime_error("log is broken");
        written.push_back(e.message);
    });
    const Task started = AsyncRun::StartFunction([] { return Task::FromError(std::make_exception_ptr(std::runtime_error("x"))); });
    EXPECT_NO_THROW(queue().Drain());
    // Put back before the test returns, because the sink refers to the local written.
    // EXPECT_NO_THROW does not leave the test on failure, so this line is still reached.
    platform::Log::SetSink(std::move(previous));
    EXPECT_TRUE(started.IsCompleted());
    EXPECT_FALSE(started.IsFaulted());
    EXPECT_TRUE(written.empty());  // the queue saw no failing task
}

TEST_F(AsyncRunFixture, CallsOffTheMainThreadFailAtOnce) {
    if (!platform::kThreadsAvailable) GTEST_SKIP() << "this build has no threads";

    bool startThrew = false, delayedThrew = false;
    int runs = 0;
    std::thread([&] {
        // Each call has its own try, so the first refusal does not skip the second. They are
        // caught inside the thread because an exception leaving a thread function ends the
        // program.
        try {
            AsyncRun::StartFunction([] { return Task::CompletedTask(); });
        } catch (const std::logic_error&) {
            startThrew = true;
        }
        try {
            AsyncRun::Delayed([&] { ++runs; }, 0);
        } catch (const std::logic_error&) {
            delayedThrew = true;
        }
    }).join();
    EXPECT_TRUE(startThrew);
    EXPECT_TRUE(delayedThrew);
    // Drained after the join, so anything the other thread had managed to schedule would be
    // counted here.
    EXPECT_EQ(queue().Drain(), 0);  // nothing was scheduled
    EXPECT_EQ(runs, 0);
}

}  // namespace
