#include "game/ContentChecks.h"

#include <cmath>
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

// How far to either side of the character's path a stretch throw still takes a pickup: the
// balloon flies straight down the lane (half a balloon and a pickup's reach).
constexpr float kThrowReach = 1.2f;
// What carries a pickup about (a wheel, a raft, a cart): where it is authored says nothing
// about where it can be taken.
bool Moves(const json& node) {
    static const char* kMovers[] = {"Rigidbody", "Rotate", "Mover", "ForwardMotion", "RigidbodyFollower",
                                    "JoystickController", "DistanceJoint"};
    if (!node.contains("components") || !node["components"].is_array()) return false;
    for (const json& c : node["components"])
        for (const char* m : kMovers)
            if (c.value("type", "") == m) return true;
    return false;
}

// The pose an instance gives its template's root: the instance's own position, or the root's
// when the instance names none; never a turn (the instance's turn was looked at already).
struct RootPose {
    float along = 0;
    bool hasPosition = false;
};

float Along(const json& n) {
    return n.contains("position") && n["position"].is_array() && !n["position"].empty() && n["position"][0].is_number()
               ? n["position"][0].get<float>()
               : 0.0f;
}

// Loose pickups the throw cannot reach: across the lane from x = 0, where the character walks.
// `pose` is set for a template's root reached through an instance.
void Reach(const json& node, const std::string& file, const std::string& pointer, float x, int depth,
           std::vector<std::string>& faults, const RootPose* pose = nullptr) {
    if (!node.is_object() || depth > 16 || Moves(node)) return;
    if (!pose && node.contains("rotation")) return;  // turned pieces place their children elsewhere
    const float here = pose ? pose->along : Along(node);
    if (node.contains("template") && node["template"].is_string()) {
        std::string path = node["template"].get<std::string>();
        if (!platform::Resources::Exists(path)) return;
        platform::Prefab nested = platform::Resources::LoadPrefab(path);
        const json& root = nested.data()->root;
        if (!root.is_object() || Moves(root)) return;
        const bool placed = pose ? pose->hasPosition : node.contains("position");
        RootPose rootPose{placed ? 0.0f : Along(root), !placed && root.contains("position")};
        Reach(root, file, pointer, x + here, depth + 1, faults, &rootPose);
        return;
    }
    x += here;
    if (node.contains("components") && node["components"].is_array())
        for (const json& c : node["components"])
            if (c.value("type", "") == "Collectable" && std::fabs(x) > kThrowReach)
                faults.push_back(file + " at " + (pointer.empty() ? "/" : pointer) + ": a pickup " +
                                 std::to_string(std::fabs(x)).substr(0, 4) + " units off the lane, out of the throw's reach (" +
                                 std::to_string(kThrowReach).substr(0, 3) + ")");
    if (node.contains("children") && node["children"].is_array())
        for (std::size_t i = 0; i < node["children"].size(); ++i)
            Reach(node["children"][i], file, pointer + "/children/" + std::to_string(i), x, depth + 1, faults);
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
        Reach(platform::Resources::LoadPrefab(path).data()->root, levelFile, "", 0, 0, faults);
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
