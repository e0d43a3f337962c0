/*
 * Runs timed routines step by step. Start takes the first step at once and keeps a routine that
 * has not ended, together with the game time of its next step; Resume then moves on the ones that
 * are due and drops those that end or throw.
 */
#include "platform/scene/TimedRoutine.h"

#include "platform/core/Time.h"

namespace platform {

bool TimedRoutine::Resume() {
    if (done()) return false;
    handle_.resume();
    // Taken out of the frame first, because Release destroys the frame that holds it.
    if (std::exception_ptr failure = std::exchange(handle_.promise().failure, nullptr)) {
        Release();
        std::rethrow_exception(failure);
    }
    return !handle_.done();
}

void TimedRoutines::Start(TimedRoutine routine) {
    if (!routine.Resume()) return;
    const float resumeAt = platform::Time::time() + routine.wait();
    running_.push_back({std::move(routine), resumeAt});
}

void TimedRoutines::Resume() {
    const float now = platform::Time::time();
    std::exception_ptr firstFailure;
    // Goes by index, since a step may start routines and so make the list move in memory.
    for (std::size_t i = 0; i < running_.size();) {
        if (running_[i].resumeAt > now) {
            ++i;
            continue;
        }
        // The routine runs outside the list: its step may start routines or stop them all.
        TimedRoutine routine = std::move(running_[i].routine);
        const unsigned stopsBefore = stops_;
        bool alive = false;
        try {
            alive = routine.Resume();
        } catch (...) {
            if (!firstFailure) firstFailure = std::current_exception();
        }
        // StopAll emptied the list, so the index no longer names this routine's place.
        if (stops_ != stopsBefore) break;
        if (alive) {
            running_[i].resumeAt = now + routine.wait();
            running_[i].routine = std::move(routine);
            ++i;
        } else {
            running_.erase(running_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    if (firstFailure) std::rethrow_exception(firstFailure);
}

}  // namespace platform
