#pragma once
// Work handed to the main thread: any thread may Post; the frame loop runs what is due once per
// frame. PostAfter waits on a real-time (wall-clock) timer, unaffected by the game's time scale
// (on its own thread; where a build has no threads, each Drain posts the timers that are due).
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

class MainThreadQueue {
public:
    using Task = std::function<void()>;
    static MainThreadQueue& Main();  // the one queue the frame loop drains

    // Bound to the constructing thread until BindToCurrentThread moves it.
    MainThreadQueue();
    // Stops and joins the timer thread; pending work is dropped.
    ~MainThreadQueue();
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    // Safe from any thread; the task runs in a later Drain, never inside this call.
    void Post(Task task);
    // Safe from any thread; the task is posted once `delay` of real time has passed, so it runs
    // in the first Drain after that. Timers due at the same moment post in call order.
    // A negative delay is a caller error (std::invalid_argument).
    void PostAfter(std::chrono::milliseconds delay, Task task);
    // Runs every task posted before the call (tasks posted while draining wait for the next).
    // Returns how many ran. Main thread only (std::logic_error elsewhere). A task that throws is
    // reported as a Log::Error line and the rest still run.
    int Drain();
    bool IsMainThread() const;
    void BindToCurrentThread();  // the thread that drains
    // Drops pending work and stops timers (scene teardown, tests). Timers started afterwards work.
    void Reset();

private:
    using Clock = std::chrono::steady_clock;  // real elapsed time; immune to clock changes
    struct Timer {
        Clock::time_point due;
        std::uint64_t order;  // keeps call order among timers due at the same moment
        Task task;
    };
    struct LaterFirst {  // heap order: the earliest timer on top
        bool operator()(const Timer& a, const Timer& b) const {
            return a.due != b.due ? a.due > b.due : a.order > b.order;
        }
    };

    void RunTimers();
    void PostDueTimers();  // without threads: what the timer thread would have posted by now
    void StopTimerThread();

    std::atomic<std::thread::id> mainThread_;
    std::atomic<std::uint64_t> resets_{0};  // lets a Drain notice a Reset made by one of its tasks

    std::mutex tasksMutex_;
    std::deque<Task> tasks_;

    std::mutex controlMutex_;  // serialises starting and stopping the timer thread
    std::mutex timersMutex_;
    std::condition_variable timersChanged_;
    std::vector<Timer> timers_;  // a min-heap by (due, order)
    std::uint64_t nextOrder_ = 0;
    bool stopping_ = false;
    std::thread timerThread_;  // started by the first PostAfter
};

}  // namespace platform
