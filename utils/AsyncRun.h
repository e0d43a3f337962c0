#pragma once
// Runs asynchronous work on the main thread and turns its failures into log lines instead of
// letting them escape; on top of that, an action run once after a real-time delay.
#include <functional>

#include "utils/Task.h"

namespace Mirel::Utils {

struct AsyncRun {
    using Function = std::function<Task()>;
    using Action = std::function<void()>;

    // Main thread only (std::logic_error at once elsewhere). Posts a wrapper to the main thread's
    // queue (never run inside this call) that calls `function` and waits for its task. A failure of
    // either becomes exactly one Log::Info line "Task Exception: <message>, ErrorId: <id>" and goes
    // no further; <id> is the std::string under "ErrorId" in a TaskError's Data, else empty.
    // The result completes once the wrapper has run up to that wait (or to its end), not when the
    // work itself ends.
    static Task StartFunction(Function function);

    // Main thread only. Runs `action` once, on the main thread, no earlier than `delay` seconds of
    // real time from now (the game's time scale does not stretch it) and never inside this call.
    // The delay is cut to whole seconds first: 0.25 s runs in the queue's next pass, 1.7 s waits
    // 1 s. A delay of -1 s or less (or not a number, or too long to count in 32-bit
    // milliseconds) is a caller error reported through the same log line; the action does not run.
    static void Delayed(Action action, float delay);

private:
    // Waits `delay` real milliseconds (0: not at all), then runs `action` on the main thread.
    // The task fails with the action's error, or with std::invalid_argument for a negative delay.
    static Task DelayedFunc(Action action, int delay);
};

}  // namespace Mirel::Utils
