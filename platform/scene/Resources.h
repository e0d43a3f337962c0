#pragma once
// Resources by path under the assets folder ("GameData" -> assets/GameData.json). Every caller
// gets the same object for a path, and run-time writes into an asset last until the app quits.
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/scene/Object.h"
#include "platform/scene/Prefab.h"

namespace platform {

class Resources {
public:
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();
    static std::filesystem::path FileFor(const std::string& resourcePath);
    static bool Exists(const std::string& resourcePath);

    // The parsed file; throws ContentError naming the file when missing or malformed.
    static const nlohmann::json& LoadJson(const std::string& resourcePath);
    // A template; the same Prefab for a path every time.
    static Prefab LoadPrefab(const std::string& resourcePath);
    // An asset file {"type": "GameConfig", field: value, ...}; the same object every time.
    static Object* LoadAsset(const std::string& resourcePath);
    // Loads the asset and checks what its type requires be set (the content check before play:
    // a value left empty fails naming the file and the field's spot).
    static void CheckAsset(const std::string& resourcePath);
    template <class T>
    static T* Load(const std::string& resourcePath) {
        return dynamic_cast<T*>(LoadAsset(resourcePath));
    }
    // Forgets every cached resource (tests; a new game session).
    static void Clear();
};

}  // namespace platform
