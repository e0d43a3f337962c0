#include "utils/AsyncRun.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "platform/core/Log.h"
#include "platform/services/MainThreadQueue.h"

namespace Mirel::Utils {
namespace {

using platform::MainThreadQueue;

// The error's message and the text stored under "ErrorId", if any.
std::string DescribeFailure(const std::exception_ptr& error) {
    std::string message;
    std::string errorId;
    try {
        std::rethrow_exception(error);
    } catch (const TaskError& e) {
        message = e.what();
        if (auto it = e.Data.find("ErrorId"); it != e.Data.end())
            if (const auto* id = std::any_cast<std::string>(&it->second)) errorId = *id;
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "unknown error";
    }
    return "Task Exception: " + message + ", ErrorId: " + errorId;
}

// Calls `function`, waits for its task on the main thread and reports a failure of either.
// The returned task is the wrapper's own: it fails only when the report itself fails.
Task RunAndReport(const AsyncRun::Function& function) {
    Task work;
    try {
        work = function();
    } catch (...) {
        work = Task::FromError(std::current_exception());
    }
    Task wrapper;
    work.ContinueWith([wrapper](const Task& done) {
        auto report = [wrapper, done] {
            if (done.IsFaulted()) {
                try {
                    platform::Log::Info(DescribeFailure(done.Error()));
                } catch (...) {
                    wrapper.Fail(std::current_exception());
                    return;
                }
            }
            wrapper.Complete();
        };
        // The wrapper lives on the main thread; work finished elsewhere is handed back to it.
        if (MainThreadQueue::Main().IsMainThread())
            report();
        else
            MainThreadQueue::Main().Post(std::move(report));
    });
    return wrapper;
}

}  // namespace

Task AsyncRun::StartFunction(Function function) {
    MainThreadQueue& queue = MainThreadQueue::Main();
    if (!queue.IsMainThread()) throw std::logic_error("AsyncRun::StartFunction must be called on the main thread");
    Task started;
    queue.Post([function = std::move(function), started] {
        // Nobody waits on the wrapper's own task: a failing report ends there, as it would unobserved.
        RunAndReport(function);
        started.Complete();
    });
    return started;
}

void AsyncRun::Delayed(Action action, float delay) {
    // Whole seconds, truncated toward zero, then milliseconds.
    const float seconds = std::trunc(delay);
    constexpr float limit = static_cast<float>(std::numeric_limits<std::int32_t>::max() / 1000);
    if (!(std::fabs(seconds) <= limit)) {
        const std::string text = std::to_string(delay);
        StartFunction([text]() -> Task {
            throw std::invalid_argument("AsyncRun::Delayed: delay of " + text + " s cannot be counted in milliseconds");
        });
        return;
    }
    const int milliseconds = static_cast<int>(seconds) * 1000;
    StartFunction([action = std::move(action), milliseconds] { return DelayedFunc(action, milliseconds); });
}

Task AsyncRun::DelayedFunc(Action action, int delay) {
    if (delay < 0)
        return Task::FromError(std::make_exception_ptr(std::invalid_argument(
            "AsyncRun::Delayed: the delay must be 0 ms or more, got " + std::to_string(delay) + " ms")));
    Task done;
    auto resume = [action = std::move(action), done] {
        try {
            action();
            done.Complete();
        } catch (...) {
            done.Fail(std::current_exception());
        }
    };
    if (delay == 0) {
        resume();  // a wait of 0 is over at once; we are already on the main thread
        return done;
    }
    try {
        MainThreadQueue::Main().PostAfter(std::chrono::milliseconds(delay), std::move(resume));
    } catch (...) {
        done.Fail(std::current_exception());
    }
    return done;
}

}  // namespace Mirel::Utils
