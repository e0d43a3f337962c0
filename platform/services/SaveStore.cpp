#include "platform/services/SaveStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/core/JsonText.h"
#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace platform {
namespace {
constexpr const char* kFileName = "save.json";

std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }
std::string LastError() { return std::strerror(errno); }

bool IsBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// Writes all of `text` to `path` and forces it to the disk; empty on success, else what failed.
std::string WriteDurably(const fs::path& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return "cannot create " + Quoted(path) + ": " + LastError();
    std::string failure;
    for (size_t done = 0; done < text.size() && failure.empty();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n >= 0)
            done += static_cast<size_t>(n);
        else if (errno != EINTR)
            failure = "cannot write " + Quoted(path) + ": " + LastError();
    }
    if (failure.empty() && ::fsync(fd) != 0) failure = "cannot flush " + Quoted(path) + ": " + LastError();
    if (::close(fd) != 0 && failure.empty()) failure = "cannot close " + Quoted(path) + ": " + LastError();
    return failure;
}

// So the rename itself survives a power cut; best effort, the data is already safe in the file.
void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// `file`, or the file its chain of links ends at; empty (and `error` set) when unfollowable.
std::optional<fs::path> WriteTarget(const fs::path& file, std::string& error) {
    fs::path p = file;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(p, ec);
        if (status.type() == fs::file_type::not_found) return p;  // made by the save
        if (ec) {
            error = "cannot inspect " + Quoted(p) + ": " + ec.message();
            return std::nullopt;
        }
        if (status.type() != fs::file_type::symlink) return p;
        const fs::path next = fs::read_symlink(p, ec);
        if (ec) {
            error = "cannot follow the link " + Quoted(p) + ": " + ec.message();
            return std::nullopt;
        }
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    error = "cannot follow the link " + Quoted(file) + ": too many levels of links";
    return std::nullopt;
}

// One save, start to end: the folder made if missing, the text into a synced temporary beside
// the file (where a link leads), renamed over it, the folder synced. Runs on the writer thread,
// so it touches nothing but the disk. Empty on success, else what failed.
std::string WriteSave(const SaveJob& job) {
    std::error_code ec;
    fs::create_directories(job.folder, ec);
    if (ec) return "cannot create save folder " + Quoted(job.folder) + ": " + ec.message();
    // A linked save.json is replaced where the link leads, so the link and its target stay one.
    std::string failure;
    const std::optional<fs::path> target = WriteTarget(job.folder / kFileName, failure);
    if (!target) return failure;
    fs::path tmp = *target;
    tmp += ".tmp";
    failure = WriteDurably(tmp, job.text);
    if (failure.empty() && ::rename(tmp.c_str(), target->c_str()) != 0)
        failure = "cannot replace " + Quoted(*target) + ": " + LastError();
    if (!failure.empty()) {
        ::unlink(tmp.c_str());  // the good file stays as it was
        return failure;
    }
    SyncFolder(target->parent_path());
    return {};
}
}  // namespace

SaveStore& SaveStore::Main() {
    static SaveStore store;
    return store;
}

SaveStore::SaveStore(bool background) : writer_(&WriteSave, background) {}

SaveStore::~SaveStore() = default;

fs::path SaveStore::DefaultFolder() {
    // The XDG rule: a relative XDG_DATA_HOME is ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "balloon_toss";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".local" / "share" / "balloon_toss";
    return fs::path("balloon_toss");  // no home at all: next to the working directory
}

fs::path SaveStore::FilePath() const { return folder_ / kFileName; }

void SaveStore::Open(fs::path folder) {
    if (folder.empty()) throw std::invalid_argument("SaveStore::Open: empty folder path");
    Flush();  // the last folder's saves end before this one is read
    folder_ = std::move(folder);
    entries_ = nlohmann::json::object();
    opened_ = true;
    readBlocked_ = false;
    writeFailing_ = false;
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) {
        // Nothing to read; the next save tries to make the folder again.
        WriteFailed("cannot create save folder " + Quoted(folder_) + ": " + ec.message());
        return;
    }
    ReadFile();
}

void SaveStore::ReadFile() {
    const fs::path file = FilePath();
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (status.type() == fs::file_type::not_found) return;  // first run
    if (ec || status.type() != fs::file_type::regular) {
        BlockWrites("cannot read save file " + Quoted(file) + ": " +
                     (ec ? ec.message() : std::string("not a regular file")));
        return;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        BlockWrites("cannot read save file " + Quoted(file) + ": " + LastError());
        return;
    }

    std::string damage;
    nlohmann::json parsed;
    if (IsBlank(text)) {
        damage = "the file is empty";
    } else {
        // Any fault of the text (bad syntax, a number too large, nesting too deep) is damage.
        try {
            parsed = ParseJsonText(text);
            if (!parsed.is_object())
                damage = std::string("expected an object at the top level, found ") + parsed.type_name();
        } catch (const JsonTextError& e) {
            damage = e.what();
            if (!e.pointer().empty()) damage.insert(0, "at " + e.pointer() + ": ");
        }
    }
    if (damage.empty()) {
        entries_ = std::move(parsed);
        return;
    }
    std::string error;
    if (auto aside = MoveAside(error))
        Log::Warning("SaveStore: save file " + Quoted(file) + " is damaged (" + damage + "); moved it to " +
                     Quoted(*aside) + ", starting with an empty store");
    else
        BlockWrites("save file " + Quoted(file) + " is damaged (" + damage +
                     ") and could not be moved aside: " + error);
}

std::optional<fs::path> SaveStore::MoveAside(std::string& error) {
    const fs::path file = FilePath();
    for (int n = 1; n < 100000; ++n) {
        fs::path aside = file;
        aside += n == 1 ? std::string(".damaged") : ".damaged-" + std::to_string(n);
        std::error_code ec;
        const auto status = fs::symlink_status(aside, ec);
        if (status.type() != fs::file_type::not_found) {
            if (ec) {
                error = "cannot inspect " + Quoted(aside) + ": " + ec.message();
                return std::nullopt;
            }
            continue;  // an earlier damaged file: keep it
        }
        fs::rename(file, aside, ec);
        if (ec) {
            error = "cannot rename to " + Quoted(aside) + ": " + ec.message();
            return std::nullopt;
        }
        return aside;
    }
    error = "too many damaged files already";
    return std::nullopt;
}

void SaveStore::BlockWrites(const std::string& what) {
    Log::Error("SaveStore: " + what + "; keeping saves in memory for the rest of this run");
    readBlocked_ = true;
}

void SaveStore::WriteFailed(const std::string& what) {
    if (!writeFailing_)
        Log::Error("SaveStore: " + what + "; keeping saves in memory and trying again at the next save");
    writeFailing_ = true;
}

void SaveStore::WriteFile() {
    if (!opened_) {
        if (!warnedUnopened_) Log::Warning("SaveStore: saved before Open; keeping saves in memory only");
        warnedUnopened_ = true;
        return;
    }
    if (readBlocked_) return;  // never write over a file we could not read; reported at Open
    writer_.Submit({folder_, entries_.dump(2) + "\n"});
    Poll();  // without a writer thread the write has ended already
}

void SaveStore::Poll() {
    for (const std::string& failure : writer_.TakeOutcomes()) {
        if (!failure.empty()) {
            WriteFailed(failure);
            continue;
        }
        if (writeFailing_) Log::Info("SaveStore: saving to " + Quoted(FilePath()) + " again");
        writeFailing_ = false;
        if (onWritten_) onWritten_();
    }
}

void SaveStore::Flush() {
    writer_.Flush();
    Poll();
}

bool SaveStore::HasKey(std::string_view key) const { return entries_.contains(std::string(key)); }

const nlohmann::json& SaveStore::Find(std::string_view key) const {
    const auto it = entries_.find(std::string(key));
    if (it == entries_.end())
        throw std::runtime_error("SaveStore: no entry under key \"" + std::string(key) + "\"");
    return *it;
}

void SaveStore::ThrowWrongShape(std::string_view key, const std::string& what) const {
    throw std::runtime_error("SaveStore: entry \"" + std::string(key) + "\" has the wrong shape: " + what);
}

void SaveStore::SaveJson(std::string_view key, nlohmann::json value) {
    try {
        (void)value.dump();  // reject now what could never be written (text that isn't UTF-8)
    } catch (const nlohmann::json::type_error& e) {
        throw std::invalid_argument("SaveStore: value for key \"" + std::string(key) +
                                    "\" cannot be saved: " + e.what());
    }
    entries_[std::string(key)] = std::move(value);
    WriteFile();
}

nlohmann::json SaveStore::LoadJson(std::string_view key) const { return Find(key); }

bool SaveStore::Quarantine(std::string reason) {
    Flush();  // no write of the rejected entries may land after the move
    entries_ = nlohmann::json::object();
    const fs::path file = FilePath();
    std::error_code ec;
    if (!opened_ || !fs::exists(fs::symlink_status(file, ec))) {
        Log::Warning("SaveStore: entries rejected (" + reason + "); no save file to move aside, starting with an empty store");
        return false;
    }
    std::string error;
    const auto aside = MoveAside(error);
    if (!aside) {
        BlockWrites("save file " + Quoted(file) + " rejected (" + reason + ") but could not be moved aside: " + error);
        return false;
    }
    Log::Warning("SaveStore: save file " + Quoted(file) + " rejected (" + reason + "); moved it to " +
                 Quoted(*aside) + ", starting with an empty store");
    return true;
}

}  // namespace platform
