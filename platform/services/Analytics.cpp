#include "platform/services/Analytics.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <vector>

#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace platform {
namespace {
struct AnalyticsState {
    std::unique_ptr<AnalyticsSink> sink;
    std::vector<Analytics::Listener> listeners;
};
AnalyticsState& State() {
    static AnalyticsState state;
    return state;
}

void Publish(const nlohmann::ordered_json& report) {
    // A snapshot, so a listener may add or clear listeners while being called.
    const std::vector<Analytics::Listener> listeners = State().listeners;
    const nlohmann::json asJson(report);
    for (const auto& listener : listeners) listener(asJson);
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
    Log::Info("Analytics: game started " + level);
    Append(Analytics::StartedReport(level));
}

void FileAnalyticsSink::GameFinished(bool won, int score, const std::string& level,
                                     const std::map<std::string, std::string>& params) {
    std::string line = "Analytics: game finished " + level + (won ? " won" : " lost") +
                       ", score " + std::to_string(score);
    if (!params.empty()) line += ", params " + nlohmann::json(params).dump();
    Log::Info(line);
    Append(Analytics::FinishedReport(won, score, level, params));
}

void FileAnalyticsSink::Append(const nlohmann::ordered_json& report) {
    std::string failure;
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) {
        failure = "cannot create folder '" + folder_.string() + "': " + ec.message();
    } else if (std::FILE* f = std::fopen(file_.c_str(), "a")) {
        const std::string text = report.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
        if (std::fputs(text.c_str(), f) == EOF || std::fflush(f) != 0) failure = std::strerror(errno);
        if (std::fclose(f) != 0 && failure.empty()) failure = std::strerror(errno);
        if (!failure.empty()) failure = "cannot append to '" + file_.string() + "': " + failure;
    } else {
        failure = "cannot open '" + file_.string() + "': " + std::strerror(errno);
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
    Publish(StartedReport(level));
}

void Analytics::GameFinished(bool won, int score, const std::string& level, const Params& params) {
    ToSink("game finished", [&](AnalyticsSink& sink) { sink.GameFinished(won, score, level, params); });
    Publish(FinishedReport(won, score, level, params));
}

void Analytics::SetSink(std::unique_ptr<AnalyticsSink> sink) { State().sink = std::move(sink); }
AnalyticsSink* Analytics::Sink() { return State().sink.get(); }
void Analytics::AddListener(Listener listener) { State().listeners.push_back(std::move(listener)); }
void Analytics::ClearListeners() { State().listeners.clear(); }

}  // namespace platform
