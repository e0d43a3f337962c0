#pragma once
// Names of the game-data assets.
#include <string>

namespace Mirel::Editor {

class MirelConsts {
public:
    MirelConsts() = delete;

    // The resource path the shared GameConfig loads from; the game never changes it.
    static inline std::string currentGameDataName = "GameData";
    // Where the authoring tools keep the game-data assets, and the JSON list naming them.
    static constexpr const char* gameDataFolder = "assets";
    static constexpr const char* gameDataListFile = "GameDataList.json";
};

}  // namespace Mirel::Editor
