#pragma once
// The persistent key-value store: JSON values under string keys, kept in `save.json` inside a
// save folder as one object of key -> value, e.g. {"UserData": {"levelNo": 3}}.
// Every save rewrites the file atomically (a temporary, synced, renamed over the file, the folder
// synced); a save.json that is a symbolic link is replaced where the link leads. Where the build
// has threads the writing happens on a writer thread (SaveWriter), off the frame: a save returns
// at once, the newest of several waiting saves is the one written, and Flush waits for the disk.
// A kill at any moment leaves the last file written or the one being written, whole. A damaged
// file is moved aside and reported; a file that can't be read (or moved aside) is left alone and
// never written over. A save that fails is reported, kept in memory and tried again at the next
// save. Main thread only.
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/Threads.h"
#include "platform/services/SaveWriter.h"

namespace platform {

class SaveStore {
public:
    static SaveStore& Main();  // the game's store; Open it before the first boot
    // $XDG_DATA_HOME/balloon_toss, else ~/.local/share/balloon_toss.
    static std::filesystem::path DefaultFolder();

    // `background`: write on a writer thread (the default where the build has threads), else
    // inside each save.
    explicit SaveStore(bool background = kThreadsAvailable);
    ~SaveStore();  // a save still being written or waiting is written first

    // Starts over on `folder` (created if missing): loads save.json, or starts empty when it is
    // missing, damaged (moved aside with a warning) or unreadable (memory only, with an error).
    void Open(std::filesystem::path folder);

    bool HasKey(std::string_view key) const;

    // Stores `value` (through its to_json) and has the file rewritten: at once without a writer
    // thread, else soon after (Flush waits for it).
    template <class T>
    void Save(std::string_view key, const T& value) {
        SaveJson(key, nlohmann::json(value));
    }
    // The value under `key` (through its from_json). std::runtime_error when the key is missing
    // or the stored value doesn't convert to T, whatever the from_json throws for it.
    template <class T>
    T Load(std::string_view key) const {
        const nlohmann::json& value = Find(key);
        try {
            return value.template get<T>();
        } catch (const std::exception& e) {
            ThrowWrongShape(key, e.what());
        }
    }

    // std::invalid_argument when the value can't be written as JSON (text that isn't UTF-8).
    void SaveJson(std::string_view key, nlohmann::json value);
    nlohmann::json LoadJson(std::string_view key) const;  // std::runtime_error when missing

    // For a caller that finds an entry of the wrong shape: moves the file aside like a damaged
    // one (warning names the reason) and empties the store. True when a file was moved aside.
    bool Quarantine(std::string reason);

    const std::filesystem::path& Folder() const { return folder_; }
    std::filesystem::path FilePath() const;
    // Called on the main thread after every write that reached the file, with the file on disk
    // whole (the browser build copies the folder to the page's lasting storage then). Not called
    // for memory-only saves, nor for a save replaced by a newer one before it was written.
    void SetOnWritten(std::function<void()> onWritten) { onWritten_ = std::move(onWritten); }

    // Waits until every save so far is on the disk (or has failed), then reports like Poll.
    // Quitting, going to the background and the end of a run call it.
    void Flush();
    // Reports what the writes that ended since the last call did (a failure, the first success
    // after one) and runs the written hook. The frame loop calls it every frame; cheap when idle.
    void Poll();

    // False before Open, after a failure to read, and from a failed write until one succeeds
    // (as far as the last Poll knows): values then live in memory only.
    bool IsPersistent() const { return opened_ && !readBlocked_ && !writeFailing_; }

private:
    const nlohmann::json& Find(std::string_view key) const;
    [[noreturn]] void ThrowWrongShape(std::string_view key, const std::string& what) const;
    void ReadFile();
    void WriteFile();
    // Renames save.json to the first free save.json.damaged[-N]; empty (and `error` set) on failure.
    std::optional<std::filesystem::path> MoveAside(std::string& error);
    void BlockWrites(const std::string& what);  // a file we could not read: never write over it
    void WriteFailed(const std::string& what);  // reported once until a save succeeds again

    std::filesystem::path folder_;
    nlohmann::json entries_ = nlohmann::json::object();
    bool opened_ = false;
    bool readBlocked_ = false;
    bool writeFailing_ = false;
    bool warnedUnopened_ = false;
    std::function<void()> onWritten_;
    SaveWriter writer_;  // last: it finishes its writes before anything else goes
};

}  // namespace platform
