#pragma once
// Level-attempt reports for the publisher: started and finished. A sink delivers them (the
// default one logs and appends JSON lines to a file; a publisher SDK would be another sink);
// listeners see every report as JSON (the program's trace prints them). Main thread only.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    virtual void GameStarted(const std::string& level) = 0;
    virtual void GameFinished(bool won, int score, const std::string& level,
                              const std::map<std::string, std::string>& params) = 0;
};

// Logs each report at information level and appends it as one JSON line to
// `analytics.jsonl` in `folder` (created when missing). A failed append is one warning per sink.
class FileAnalyticsSink : public AnalyticsSink {
public:
    explicit FileAnalyticsSink(std::filesystem::path folder);
    void GameStarted(const std::string& level) override;
    void GameFinished(bool won, int score, const std::string& level,
                      const std::map<std::string, std::string>& params) override;
    const std::filesystem::path& FilePath() const { return file_; }

private:
    void Append(const nlohmann::ordered_json& report);
    void Append(std::string_view line);
    std::filesystem::path folder_;
    std::filesystem::path file_;
    bool warned_ = false;
};

class Analytics {
public:
    using Listener = std::function<void(const nlohmann::json&)>;
    using Wanted = std::function<bool(std::string_view report)>;  // takes "started" or "finished" reports now?
    using Params = std::map<std::string, std::string>;

    // Each report goes to the sink, then to every listener in the order they were added.
    // A sink that throws is reported as a warning; the game goes on.
    static void GameStarted(const std::string& level);
    static void GameFinished(bool won, int score, const std::string& level, const Params& params = {});

    // Replaces the sink; nullptr (the start-up state) sends reports to the listeners only.
    static void SetSink(std::unique_ptr<AnalyticsSink> sink);
    static AnalyticsSink* Sink();
    // With `wanted`, the listener is called only for the reports it says yes to; a report no
    // listener wants is never built.
    static void AddListener(Listener listener, Wanted wanted = {});
    static void ClearListeners();

    // The JSON form of each report, fields in this order:
    // {"report":"started","level":L} and {"report":"finished","won":W,"score":S,"level":L,"params":{..}}.
    static nlohmann::ordered_json StartedReport(const std::string& level);
    static nlohmann::ordered_json FinishedReport(bool won, int score, const std::string& level,
                                                 const Params& params);
};

}  // namespace platform
