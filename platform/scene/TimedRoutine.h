#pragma once
// Timed routines, the engine's coroutines: step sequences written as C++ coroutines that
// `co_yield` the seconds of game time to wait before their next step. The component that starts
// one owns it and resumes it from its Update; stopping (or destroying) the owner ends it.
//
//   platform::TimedRoutine Blink(float every) { while (true) { Toggle(); co_yield every; } }
//   routines.Start(Blink(0.5f));   // runs up to the first wait now
#include <exception>
#include <utility>
#include <vector>

#include "platform/core/BlockPool.h"

// The coroutine library types; older standard libraries (libc++ 13, the browser build's) still
// keep them under std::experimental.
#if __has_include(<coroutine>)
#include <coroutine>
namespace platform::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace platform::coro
#else
#include <experimental/coroutine>
namespace platform::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace platform::coro
#endif

namespace platform {

class TimedRoutine {
public:
    struct promise_type {
        float wait = 0;
        std::exception_ptr failure;

        TimedRoutine get_return_object() { return TimedRoutine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        coro::suspend_always yield_value(float seconds) noexcept {
            wait = seconds;
            return {};
        }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { failure = std::current_exception(); }
        // Frames come from the block pool: a routine's frame is handed out again for the next
        // routine of its size (one made and dropped as a level loads gives play its room).
        static void* operator new(std::size_t bytes) { return TakeBlock(bytes); }
        static void operator delete(void* frame, std::size_t bytes) noexcept { GiveBlock(frame, bytes); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    TimedRoutine() = default;
    TimedRoutine(TimedRoutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    TimedRoutine& operator=(TimedRoutine&& o) noexcept {
        if (this != &o) {
            Release();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    TimedRoutine(const TimedRoutine&) = delete;
    TimedRoutine& operator=(const TimedRoutine&) = delete;
    ~TimedRoutine() { Release(); }

    // Runs the next step; false once the routine has ended. A step that throws ends the routine
    // and the exception goes on to the caller.
    bool Resume();
    // Seconds the routine asked to wait after its last step.
    float wait() const { return handle_ ? handle_.promise().wait : 0; }
    bool done() const { return !handle_ || handle_.done(); }

private:
    explicit TimedRoutine(Handle h) : handle_(h) {}
    void Release() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// The routines one component has started, each resumed once its wait has passed on game time.
class TimedRoutines {
public:
    // Runs the routine up to its first wait now and keeps it if it has not ended.
    void Start(TimedRoutine routine);
    // Resumes every routine whose wait is over at the current game time (the owner's Update).
    // A routine that throws is dropped and the exception goes on once the others have run.
    void Resume();
    // Ends every routine at once (the owner becomes inactive or goes away).
    void StopAll() {
        running_.clear();
        ++stops_;
    }
    std::size_t Count() const { return running_.size(); }
    void Reserve(std::size_t count) { running_.reserve(count); }

private:
    struct Running {
        TimedRoutine routine;
        float resumeAt = 0;
    };
    std::vector<Running> running_;
    unsigned stops_ = 0;  // grows on StopAll, so a step that stops its own owner is noticed
};

}  // namespace platform
