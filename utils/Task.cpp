/*
 * Implements a one-shot task whose copies share one State. Complete and Fail both go through
 * Finish, which records the outcome and then runs the waiting continuations; ContinueWith queues a
 * continuation or, once the task has finished, runs it directly. The state's mutex guards its
 * fields but is not held while a continuation runs.
 */
#include "utils/Task.h"

#include <mutex>
#include <utility>
#include <vector>

namespace Mirel::Utils {

struct Task::State {
    std::mutex mutex;
    bool completed = false;
    std::exception_ptr error;
    std::vector<Continuation> continuations;
};

Task::Task() : state_(std::make_shared<State>()) {}

Task Task::CompletedTask() {
    Task t;
    t.Complete();
    return t;
}

Task Task::FromError(std::exception_ptr error) {
    Task t;
    t.Fail(std::move(error));
    return t;
}

bool Task::IsCompleted() const {
    std::lock_guard lock(state_->mutex);
    return state_->completed;
}

bool Task::IsFaulted() const {
    std::lock_guard lock(state_->mutex);
    return state_->completed && state_->error;
}

std::exception_ptr Task::Error() const {
    std::lock_guard lock(state_->mutex);
    return state_->error;
}

bool Task::Complete() const { return Finish(nullptr); }

bool Task::Fail(std::exception_ptr error) const {
    if (!error) throw std::invalid_argument("Task::Fail needs an error");
    return Finish(std::move(error));
}

bool Task::Finish(std::exception_ptr error) const {
    std::vector<Continuation> waiting;
    {
        std::lock_guard lock(state_->mutex);
        // A Fail after a Complete stops here, so the stored error stays null.
        if (state_->completed) return false;
        state_->completed = true;
        state_->error = std::move(error);
        // Taken under the same lock that sets `completed`, so a continuation added at the same
        // moment is either in this list or run by ContinueWith itself, not lost or run twice.
        waiting.swap(state_->continuations);
    }
    // Outside the lock: a continuation may look at this task or wait on it again.
    for (auto& continuation : waiting) continuation(*this);
    return true;
}

void Task::ContinueWith(Continuation continuation) const {
    {
        std::lock_guard lock(state_->mutex);
        if (!state_->completed) {
            state_->continuations.push_back(std::move(continuation));
            return;
        }
    }
    continuation(*this);
}

}  // namespace Mirel::Utils
