#pragma once
// A small task: work that finishes later, once, with or without an error, and tells whoever
// waits on it. Copies share one state, so any copy can finish it or wait on it.
#include <any>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace Mirel::Utils {

// An error that carries a map of extra data; the async runner reads the text under "ErrorId".
class TaskError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    std::map<std::string, std::any> Data;
};

class Task {
public:
    using Continuation = std::function<void(const Task&)>;

    // A task still running; finish it with Complete or Fail.
    Task();
    // Tasks that are finished from the start.
    static Task CompletedTask();
    static Task FromError(std::exception_ptr error);

    bool IsCompleted() const;  // finished, with or without an error
    bool IsFaulted() const;    // finished with an error
    std::exception_ptr Error() const;  // the error of a faulted task, otherwise null

    // Finishes the task; only the first finish counts (the result says whether this call did).
    // Waiting continuations then run on the calling thread, in the order they were added.
    // Safe from any thread. Fail needs a non-null error (std::invalid_argument otherwise).
    bool Complete() const;
    bool Fail(std::exception_ptr error) const;

    // Runs `continuation` once the task has finished: at once, on this thread, if it already has.
    void ContinueWith(Continuation continuation) const;

private:
    struct State;
    bool Finish(std::exception_ptr error) const;
    std::shared_ptr<State> state_;
};

}  // namespace Mirel::Utils
