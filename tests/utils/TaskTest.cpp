/*
 * Checks a task that finishes once, with success or an error, and then runs its continuations.
 * Copies are handles to one shared state, so any of them can finish the task or observe it.
 */
#include "utils/Task.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Threads.h"

namespace {

using Mirel::Utils::Task;

// An exception_ptr can only be read by rethrowing it, so the pointer must not be null.
std::string MessageOf(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    }
}

TEST(Task, ContinuationsWaitForTheFinishAndRunInOrder) {
    Task task;
    std::vector<int> order;
    task.ContinueWith([&](const Task&) { order.push_back(1); });
    task.ContinueWith([&](const Task&) { order.push_back(2); });
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_TRUE(order.empty());

    EXPECT_TRUE(task.Complete());
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_FALSE(task.IsFaulted());
}

// The flag is read straight after the call, so the continuation must have run inside ContinueWith.
TEST(Task, ContinuationOnAFinishedTaskRunsAtOnce) {
    const Task done = Task::CompletedTask();
    bool ran = false;
    done.ContinueWith([&](const Task& t) { ran = t.IsCompleted(); });
    EXPECT_TRUE(ran);
}

// Later finishes return false, keep the first error and do not run the continuation again.
TEST(Task, OnlyTheFirstFinishCounts) {
    Task task;
    int runs = 0;
    task.ContinueWith([&](const Task&) { ++runs; });
    EXPECT_TRUE(task.Fail(std::make_exception_ptr(std::runtime_error("first"))));
    EXPECT_FALSE(task.Complete());
    EXPECT_FALSE(task.Fail(std::make_exception_ptr(std::runtime_error("second"))));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_EQ(MessageOf(task.Error()), "first");
}

TEST(Task, CopiesShareOneState) {
    Task original;
    const Task copy = original;
    std::exception_ptr seen;
    copy.ContinueWith([&](const Task& t) { seen = t.Error(); });
    original.Fail(std::make_exception_ptr(std::logic_error("boom")));
    EXPECT_TRUE(copy.IsFaulted());
    EXPECT_EQ(MessageOf(seen), "boom");
}

// The refused call must leave the task unfinished, so it can still be completed properly.
TEST(Task, FailNeedsAnError) {
    Task task;
    EXPECT_THROW(task.Fail(nullptr), std::invalid_argument);
    EXPECT_FALSE(task.IsCompleted());
}

TEST(Task, CanBeFinishedFromAnotherThread) {
    if (!platform::kThreadsAvailable) GTEST_SKIP() << "this build has no threads";

    Task task;
    std::thread::id ranOn;
    task.ContinueWith([&](const Task&) { ranOn = std::this_thread::get_id(); });
    // The lambda's own copy of the task finishes the shared state.
    std::thread other([task] { task.Complete(); });
    // Read before the join, because a joined thread no longer has its id. The join also makes
    // reading ranOn safe from a race.
    const std::thread::id otherId = other.get_id();
    other.join();
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(ranOn, otherId);  // continuations run where the task finishes
}

}  // namespace
