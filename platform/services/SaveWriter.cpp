/*
 * Runs save jobs one at a time, on a thread started by the first Submit or inside Submit itself.
 * Submit fills the single waiting_ slot, Loop empties it, and WriteNow queues the result until
 * TakeOutcomes collects it. The mutex guards the slot, the flags and the outcomes, but not thread_
 * or threaded_, so Submit calls mustn't overlap.
 */
#include "platform/services/SaveWriter.h"

#include <exception>
#include <system_error>
#include <utility>

namespace platform {

SaveWriter::SaveWriter(WriteFn write, bool threaded) : write_(std::move(write)), threaded_(threaded) {}

SaveWriter::~SaveWriter() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();  // the loop writes a waiting job before it sees the stop
}

void SaveWriter::Submit(SaveJob job) {
    if (threaded_ && !thread_.joinable()) {
        try {
            thread_ = std::thread([this] { Loop(); });
        } catch (const std::system_error&) {
            threaded_ = false;  // no thread to be had: every save is written inside Submit
        }
    }
    if (!threaded_) {
        WriteNow(job);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        // Overwrites a job not yet started, which then leaves no outcome.
        waiting_ = std::move(job);
    }
    wake_.notify_one();
}

void SaveWriter::WriteNow(const SaveJob& job) {
    std::string failure;
    try {
        failure = write_(job);
    } catch (const std::exception& e) {
        failure = e.what();
    }
    std::lock_guard lock(mutex_);
    outcomes_.push_back(std::move(failure));
    hasOutcomes_.store(true, std::memory_order_release);
}

void SaveWriter::Flush() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !waiting_ && !writing_; });
}

bool SaveWriter::Busy() {
    std::lock_guard lock(mutex_);
    return waiting_ || writing_;
}

std::vector<std::string> SaveWriter::TakeOutcomes() {
    // Lets a frequent caller return without taking the lock when nothing has ended.
    if (!hasOutcomes_.load(std::memory_order_acquire)) return {};
    std::lock_guard lock(mutex_);
    hasOutcomes_ = false;
    return std::exchange(outcomes_, {});
}

void SaveWriter::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return waiting_ || stopping_; });
        if (!waiting_) return;  // stopping, and nothing left to write
        SaveJob job = std::move(*waiting_);
        waiting_.reset();
        // Set under the same lock that empties the slot, so Flush can't see an idle moment in
        // between.
        writing_ = true;
        // WriteNow locks the mutex itself, and Submit mustn't wait for the disk.
        lock.unlock();
        WriteNow(job);
        lock.lock();
        writing_ = false;
        idle_.notify_all();
    }
}

}  // namespace platform
