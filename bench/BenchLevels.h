#pragma once
// What the headless benchmark runs share: which level they play and how they sum up timings.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include <stdlib.h>

#include "platform/app/CommandLine.h"

namespace bench {

// ---- level choice --------------------------------------------------------------------------
struct LevelChoice {
    int index = -1;       // entry in LevelsData's list; the level number that loads it
    std::string name;
    std::optional<float> finishZ;
    std::uintmax_t bytes = 0;
};

inline std::optional<float> FinishZ(const nlohmann::json& level) {
    for (const auto& child : level.value("children", nlohmann::json::array()))
        if (child.value("name", "") == "Finish" && child.contains("position") && child["position"].size() == 3)
            return child["position"][2].get<float>();
    return std::nullopt;
}

inline std::size_t LevelCount(const std::filesystem::path& assets) {
    return nlohmann::json::parse(std::ifstream(assets / "LevelsData.json")).at("levels").size();
}

// Entry `index` of LevelsData's list (0 <= index < LevelCount).
inline LevelChoice LevelAt(const std::filesystem::path& assets, int index) {
    nlohmann::json list = nlohmann::json::parse(std::ifstream(assets / "LevelsData.json"));
    LevelChoice c;
    c.index = index;
    c.name = list.at("levels").at(static_cast<std::size_t>(index)).get<std::string>();
    std::filesystem::path file = assets / "LevelPrefabs" / (c.name + ".json");
    c.bytes = std::filesystem::file_size(file);
    c.finishZ = FinishZ(nlohmann::json::parse(std::ifstream(file)));
    return c;
}

// The longest level: the one whose Finish lies farthest down the track (the character runs
// along +z); file size breaks ties and stands in for a template without a Finish.
inline LevelChoice LongestLevel(const std::filesystem::path& assets) {
    LevelChoice best;
    const std::size_t count = LevelCount(assets);
    for (std::size_t i = 0; i < count; ++i) {
        LevelChoice c = LevelAt(assets, static_cast<int>(i));
        float z = c.finishZ.value_or(-1e30f), bestZ = best.finishZ.value_or(-1e30f);
        if (best.index < 0 || z > bestZ || (z == bestZ && c.bytes > best.bytes)) best = c;
    }
    return best;
}

// ---- headless runs -------------------------------------------------------------------------
// A fresh save folder for one run, in the temp directory and named after the benchmark; empty,
// with a message, when none can be made.
inline std::string MakeSaveFolder(const char* bench) {
    std::string folder = (std::filesystem::temp_directory_path() / (std::string(bench) + ".XXXXXX")).string();
    if (mkdtemp(folder.data())) return folder;
    std::fprintf(stderr, "%s: cannot make a save folder: ", bench);
    std::perror(nullptr);
    return {};
}

// What every headless benchmark run plays with: no window, no narration, its own save folder.
inline platform::Options HeadlessOptions(const std::filesystem::path& assets, int level, const std::string& saveDir) {
    platform::Options o;
    o.headless = true;
    o.assets = assets.string();
    o.level = level;
    o.saveDir = saveDir;
    o.narrate = false;
    return o;
}

// ---- figures -------------------------------------------------------------------------------
inline double Mean(const std::vector<double>& v) {
    double sum = 0;
    for (double x : v) sum += x;
    return v.empty() ? 0 : sum / static_cast<double>(v.size());
}

// Nearest-rank percentile (p in 0..100).
inline double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    std::size_t rank = static_cast<std::size_t>(std::ceil(p / 100.0 * static_cast<double>(v.size())));
    return v[std::clamp<std::size_t>(rank, 1, v.size()) - 1];
}

inline double Max(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

}  // namespace bench
