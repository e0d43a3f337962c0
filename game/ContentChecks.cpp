#include "game/ContentChecks.h"

#include <functional>

#include "carrier/Transporter.h"
#include "framework/GameConfig.h"
#include "framework/LevelsData.h"
#include "framework/MirelConsts.h"
#include "game/SoundNameChecks.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"

namespace game {
namespace {

using nlohmann::json;

// What a template tree holds, nested templates included.
struct Census {
    bool ground = false;
    int pickups = 0;
    int carrierPlaces = -1;       // -1: no carrier in the tree
    std::string carrierSpot;      // file and pointer of the carrier's places
};

void Walk(const json& node, const std::string& file, const std::string& pointer, Census& c, int depth) {
    if (!node.is_object() || depth > 16) return;  // the template loader reports deeper trouble
    if (node.value("tag", "") == "Ground") c.ground = true;
    if (node.contains("template") && node["template"].is_string()) {
        std::string path = node["template"].get<std::string>();
        if (!platform::Resources::Exists(path)) return;
        platform::Prefab nested = platform::Resources::LoadPrefab(path);
        Walk(nested.data()->root, nested.data()->file, "", c, depth + 1);
        return;
    }
    if (node.contains("components") && node["components"].is_array())
        for (std::size_t i = 0; i < node["components"].size(); ++i) {
            const json& comp = node["components"][i];
            std::string type = comp.value("type", "");
            if (type == "Collectable") ++c.pickups;
            if (type == "Transporter") {
                c.carrierPlaces = comp.contains("localPositions") && comp["localPositions"].is_array()
                                      ? static_cast<int>(comp["localPositions"].size())
                                      : 0;
                c.carrierSpot = file + " at " + pointer + "/components/" + std::to_string(i) + "/localPositions";
            }
        }
    if (node.contains("children") && node["children"].is_array())
        for (std::size_t i = 0; i < node["children"].size(); ++i)
            Walk(node["children"][i], file, pointer + "/children/" + std::to_string(i), c, depth + 1);
}

Census Count(const std::string& resourcePath) {
    Census c;
    platform::Prefab p = platform::Resources::LoadPrefab(resourcePath);
    Walk(p.data()->root, p.data()->file, "", c, 0);
    return c;
}

// The main scene's carrier: how many places it has, and where they are written.
Census SceneCarrier(const std::string& scene) {
    Census c;
    const json& doc = platform::Resources::LoadJson(scene);
    if (!doc.contains("objects") || !doc["objects"].is_array()) return c;
    std::string file = platform::Resources::FileFor(scene).string();
    for (std::size_t i = 0; i < doc["objects"].size(); ++i)
        Walk(doc["objects"][i], file, "/objects/" + std::to_string(i), c, 0);
    return c;
}

}  // namespace

std::vector<std::string> CheckGameContent() {
    std::vector<std::string> faults;
    const std::string& gameData = Mirel::Editor::MirelConsts::currentGameDataName;
    auto* config = platform::Resources::Load<Mirel::SOCodes::GameConfig>(gameData);
    if (!config) return {"no GameConfig asset at \"" + gameData + "\""};
    Mirel::SOCodes::LevelsData* levels = config->levelsData.get();
    if (!levels) return {platform::Resources::FileFor(gameData).string() + " at /levelsData: the level list is not set"};
    std::string file = platform::Resources::FileFor(levels->name).string();
    int n = static_cast<int>(levels->levels.size());
    if (config->autoLevelLoad) {
        if (n == 0) faults.push_back(file + " at /levels: the level list is empty");
        if (levels->loopLevel < 0 || (n > 0 && levels->loopLevel >= n))
            faults.push_back(file + " at /loopLevel: the loop level must be a list index from 0 to " + std::to_string(n - 1));
    }
    Census carrier = SceneCarrier("scenes/Main");
    for (int i = 0; i < n; ++i) {
        std::string path = "LevelPrefabs/" + levels->levels[i];
        std::string spot = file + " at /levels/" + std::to_string(i);
        if (!platform::Resources::Exists(path)) {
            faults.push_back(spot + ": no level template " + platform::Resources::FileFor(path).string());
            continue;
        }
        Census level = Count(path);
        std::string levelFile = platform::Resources::FileFor(path).string();
        if (!level.ground) faults.push_back(levelFile + ": the level has no object tagged \"Ground\" to walk on");
        int needed = Code::Transporter::kStartBalls + level.pickups;
        if (carrier.carrierPlaces >= 0 && carrier.carrierPlaces < needed)
            faults.push_back(carrier.carrierSpot + ": the carrier has " + std::to_string(carrier.carrierPlaces) +
                             " places, but " + levelFile + " can fill " + std::to_string(needed) + " (" +
                             std::to_string(Code::Transporter::kStartBalls) + " at the start and " +
                             std::to_string(level.pickups) + " pickups)");
    }
    for (std::string& f : CheckSoundNames()) faults.push_back(std::move(f));
    return faults;
}

}  // namespace game
