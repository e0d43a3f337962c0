#include "platform/services/Analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace platform {
namespace {
struct Listening {
    Analytics::Listener listener;
    Analytics::Wanted wanted;  // empty: always
};
struct AnalyticsState {
    std::unique_ptr<AnalyticsSink> sink;
    std::vector<Listening> listeners;
};
AnalyticsState& State() {
    static AnalyticsState state;
    return state;
}

bool Wants(const Listening& l, std::string_view report) { return !l.wanted || l.wanted(report); }

// A report goes only to the listeners that take it now; one nobody takes is never built.
template <class Build>
void Publish(std::string_view report, Build build) {
    const auto& all = State().listeners;
    if (std::none_of(all.begin(), all.end(), [&](const Listening& l) { return Wants(l, report); })) return;
    // A snapshot, so a listener may add or clear listeners while being called.
    const std::vector<Listening> listeners = all;
    const nlohmann::json asJson(build());
    for (const auto& l : listeners)
        if (Wants(l, report)) l.listener(asJson);
}

// Text a JSON string holds as it is: printable ASCII without quotes or backslashes.
bool Plain(std::string_view text) {
    for (unsigned char c : text)
        if (c < 0x20 || c >= 0x7f || c == '"' || c == '\\') return false;
    return true;
}

template <class Call>
void ToSink(const char* what, Call call) {
    AnalyticsSink* sink = State().sink.get();
    if (!sink) return;
    try {
        call(*sink);
    } catch (const std::exception& e) {
        Log::Warning(std::string("Analytics: sink failed on ") + what + ": " + e.what());
    }
}
}  // namespace

// --- FileAnalyticsSink ---

FileAnalyticsSink::FileAnalyticsSink(fs::path folder)
    : folder_(std::move(folder)), file_(folder_ / "analytics.jsonl") {}

void FileAnalyticsSink::GameStarted(const std::string& level) {
    if (Log::Heard(LogLevel::Info)) Log::Info("Analytics: game started " + level);
    // Every level's start writes one: the line is put together in place when the name needs
    // no escaping (a level's names do not), as the JSON library would print it.
    constexpr std::size_t kRoom = 256;
    if (Plain(level) && level.size() < kRoom - 64) {
        char line[kRoom];
        const int n = std::snprintf(line, sizeof line, "{\"report\":\"started\",\"level\":\"%s\"}\n", level.c_str());
        Append(std::string_view(line, static_cast<std::size_t>(n)));
    } else {
        Append(Analytics::StartedReport(level));
    }
}

void FileAnalyticsSink::GameFinished(bool won, int score, const std::string& level,
                                     const std::map<std::string, std::string>& params) {
    if (Log::Heard(LogLevel::Info)) {
        std::string line = "Analytics: game finished " + level + (won ? " won" : " lost") +
                           ", score " + std::to_string(score);
        if (!params.empty()) line += ", params " + nlohmann::json(params).dump();
        Log::Info(line);
    }
    // As the start's line: put together in place when there is nothing to escape.
    constexpr std::size_t kRoom = 256;
    if (params.empty() && Plain(level) && level.size() < kRoom - 96) {
        char line[kRoom];
        const int n = std::snprintf(line, sizeof line,
                                    "{\"report\":\"finished\",\"won\":%s,\"score\":%d,\"level\":\"%s\",\"params\":{}}\n",
                                    won ? "true" : "false", score, level.c_str());
        Append(std::string_view(line, static_cast<std::size_t>(n)));
    } else {
        Append(Analytics::FinishedReport(won, score, level, params));
    }
}

void FileAnalyticsSink::Append(const nlohmann::ordered_json& report) {
    const std::string line = report.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    Append(std::string_view(line));
}

void FileAnalyticsSink::Append(std::string_view line) {
    // One write with O_APPEND puts the whole line at the end. The folder is made only when the
    // file cannot be opened (the first report, or a folder removed since).
    std::string failure;
    constexpr int kFlags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC;
    int fd = ::open(file_.c_str(), kFlags, 0666);
    if (fd < 0) {
        std::error_code ec;
        fs::create_directories(folder_, ec);
        if (ec)
            failure = "cannot create folder '" + folder_.string() + "': " + ec.message();
        else if ((fd = ::open(file_.c_str(), kFlags, 0666)) < 0)
            failure = "cannot open '" + file_.string() + "': " + std::strerror(errno);
    }
    if (fd >= 0) {
        std::size_t done = 0;
        while (done < line.size()) {
            const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                failure = std::strerror(n < 0 ? errno : EIO);
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        if (::close(fd) != 0 && failure.empty()) failure = std::strerror(errno);
        if (!failure.empty()) failure = "cannot append to '" + file_.string() + "': " + failure;
    }
    if (failure.empty() || warned_) return;
    warned_ = true;  // once: a full disk must not flood the log every level
    Log::Warning("Analytics: " + failure + "; reports are not kept in a file");
}

// --- Analytics ---

nlohmann::ordered_json Analytics::StartedReport(const std::string& level) {
    nlohmann::ordered_json report;
    report["report"] = "started";
    report["level"] = level;
    return report;
}

nlohmann::ordered_json Analytics::FinishedReport(bool won, int score, const std::string& level,
                                                 const Params& params) {
    nlohmann::ordered_json report;
    report["report"] = "finished";
    report["won"] = won;
    report["score"] = score;
    report["level"] = level;
    report["params"] = nlohmann::ordered_json::object();
    for (const auto& [key, value] : params) report["params"][key] = value;
    return report;
}

void Analytics::GameStarted(const std::string& level) {
    ToSink("game started", [&](AnalyticsSink& sink) { sink.GameStarted(level); });
    Publish("started", [&] { return StartedReport(level); });
}

void Analytics::GameFinished(bool won, int score, const std::string& level, const Params& params) {
    ToSink("game finished", [&](AnalyticsSink& sink) { sink.GameFinished(won, score, level, params); });
    Publish("finished", [&] { return FinishedReport(won, score, level, params); });
}

void Analytics::SetSink(std::unique_ptr<AnalyticsSink> sink) { State().sink = std::move(sink); }
AnalyticsSink* Analytics::Sink() { return State().sink.get(); }
void Analytics::AddListener(Listener listener, Wanted wanted) {
    State().listeners.push_back({std::move(listener), std::move(wanted)});
}
void Analytics::ClearListeners() { State().listeners.clear(); }

}  // namespace platform
