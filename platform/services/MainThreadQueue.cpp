#include "platform/services/MainThreadQueue.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Threads.h"

namespace platform {

MainThreadQueue& MainThreadQueue::Main() {
    // Function-local so it is built on first use and destroyed (timer joined) at exit.
    static MainThreadQueue queue;
    return queue;
}

MainThreadQueue::MainThreadQueue() : mainThread_(std::this_thread::get_id()) {}

MainThreadQueue::~MainThreadQueue() { StopTimerThread(); }

void MainThreadQueue::Post(Task task) {
    std::lock_guard lock(tasksMutex_);
    tasks_.push_back(std::move(task));
}

void MainThreadQueue::PostAfter(std::chrono::milliseconds delay, Task task) {
    if (delay.count() < 0)
        throw std::invalid_argument("MainThreadQueue::PostAfter: negative delay of " +
                                    std::to_string(delay.count()) + " ms");
    if (delay.count() == 0) {
        Post(std::move(task));
        return;
    }
    std::lock_guard control(controlMutex_);
    {
        std::lock_guard lock(timersMutex_);
        timers_.push_back(Timer{Clock::now() + delay, nextOrder_++, std::move(task)});
        std::push_heap(timers_.begin(), timers_.end(), LaterFirst{});
    }
    if (!kThreadsAvailable) return;  // Drain posts the due timers itself
    if (!timerThread_.joinable())
        timerThread_ = std::thread([this] { RunTimers(); });
    else
        timersChanged_.notify_one();
}

void MainThreadQueue::RunTimers() {
    std::unique_lock lock(timersMutex_);
    while (!stopping_) {
        if (timers_.empty()) {
            timersChanged_.wait(lock);
            continue;
        }
        const auto due = timers_.front().due;
        if (Clock::now() < due) {
            timersChanged_.wait_until(lock, due);  // wakes early for a sooner timer or a stop
            continue;
        }
        std::pop_heap(timers_.begin(), timers_.end(), LaterFirst{});
        Task task = std::move(timers_.back().task);
        timers_.pop_back();
        lock.unlock();  // never hold the timer lock while taking the task lock
        Post(std::move(task));
        lock.lock();
    }
}

void MainThreadQueue::PostDueTimers() {
    std::unique_lock lock(timersMutex_);
    while (!timers_.empty() && timers_.front().due <= Clock::now()) {
        std::pop_heap(timers_.begin(), timers_.end(), LaterFirst{});
        Task task = std::move(timers_.back().task);
        timers_.pop_back();
        lock.unlock();
        Post(std::move(task));
        lock.lock();
    }
}

void MainThreadQueue::StopTimerThread() {
    std::lock_guard control(controlMutex_);
    {
        std::lock_guard lock(timersMutex_);
        stopping_ = true;
    }
    timersChanged_.notify_all();
    if (timerThread_.joinable()) timerThread_.join();
    std::vector<Timer> dropped;  // destroyed after the lock: a task's captures may post again
    std::lock_guard lock(timersMutex_);
    stopping_ = false;
    dropped.swap(timers_);
}

int MainThreadQueue::Drain() {
    if (!IsMainThread()) throw std::logic_error("MainThreadQueue::Drain called off the main thread");
    if (!kThreadsAvailable) PostDueTimers();
    {
        // Most frames have nothing to run; an empty deque still costs an allocation to make.
        std::lock_guard lock(tasksMutex_);
        if (tasks_.empty()) return 0;
    }
    std::deque<Task> batch;
    {
        std::lock_guard lock(tasksMutex_);
        batch.swap(tasks_);
    }
    const std::uint64_t resetsBefore = resets_.load();
    int ran = 0;
    for (Task& task : batch) {
        if (resets_.load() != resetsBefore) break;  // a task reset the queue: the rest is dropped
        ++ran;
        try {
            task();
        } catch (const std::exception& e) {
            Log::Error(std::string("MainThreadQueue: task failed: ") + e.what());
        } catch (...) {
            Log::Error("MainThreadQueue: task failed with an unknown error");
        }
    }
    return ran;
}

bool MainThreadQueue::IsMainThread() const { return mainThread_.load() == std::this_thread::get_id(); }

void MainThreadQueue::BindToCurrentThread() { mainThread_.store(std::this_thread::get_id()); }

void MainThreadQueue::Reset() {
    // Join first: a timer the thread is handing over lands before the queue is cleared below.
    StopTimerThread();
    std::deque<Task> dropped;
    {
        std::lock_guard lock(tasksMutex_);
        dropped.swap(tasks_);
    }
    ++resets_;
}

}  // namespace platform
