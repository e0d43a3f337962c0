/*
 * Reads back what a run left behind: the save file as JSON, and the trace records that count as
 * complaints.
 */
#include "GameRun.h"

#include <fstream>

namespace testing_support {

nlohmann::json GameRun::SavedRecord() const {
    // A save still pending must reach the disk before the file is read; with no file the result is
    // JSON null.
    platform::SaveStore::Main().Flush();
    std::ifstream in(std::filesystem::path(options.saveDir) / "save.json");
    if (!in) return nullptr;
    return nlohmann::json::parse(in);
}

std::vector<std::string> GameRun::Complaints() const {
    std::vector<std::string> out;
    for (const auto& r : records) {
        if (r.value("kind", "") != "log" || r.value("level", "") == "info") continue;
        std::string line = "at " + std::to_string(r.value("t", 0.0)) + " s: [" + r.value("level", "") + "] " +
                           r.value("message", "");
        if (r.contains("context")) line += " (" + r.value("context", "") + ")";
        out.push_back(std::move(line));
    }
    return out;
}

}  // namespace testing_support
