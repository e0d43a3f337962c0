#pragma once
// Writes saves away from the frame: one writer thread and one waiting save. A save handed over
// while another waits replaces it (the newest wins; a burst of saves costs one write), and the
// one being written is never cut short. Without threads (the browser build) a save is written
// at once, inside Submit. Submit, Flush and TakeOutcomes belong to one thread (the main one).
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace platform {

// One save to write: the whole file's text for the save folder it goes to.
struct SaveJob {
    std::filesystem::path folder;
    std::string text;
};

class SaveWriter {
public:
    // Writes one job; returns what failed, empty when the job reached the disk whole.
    using WriteFn = std::function<std::string(const SaveJob&)>;

    explicit SaveWriter(WriteFn write, bool threaded);
    ~SaveWriter();  // writes the waiting save, if any, then stops the thread
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    // Queues `job` in place of any save still waiting; the thread starts with the first one.
    void Submit(SaveJob job);
    // Returns once every job submitted so far is written (or has failed, or was replaced).
    void Flush();
    // What the writes that ended since the last call did, oldest first: empty text for a write
    // that reached the disk, else what failed. Cheap when there is nothing new.
    std::vector<std::string> TakeOutcomes();
    // True while a job waits or is being written.
    bool Busy();

private:
    void Loop();
    void WriteNow(const SaveJob& job);  // writes and records the outcome

    WriteFn write_;
    bool threaded_;
    std::mutex mutex_;
    std::condition_variable wake_;  // a job came, or the writer is stopping
    std::condition_variable idle_;  // a write ended
    std::optional<SaveJob> waiting_;
    bool writing_ = false;
    bool stopping_ = false;
    std::vector<std::string> outcomes_;
    std::atomic<bool> hasOutcomes_{false};  // read without the lock: the frame loop asks every frame
    std::thread thread_;
};

}  // namespace platform
