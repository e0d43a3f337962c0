#include "platform/scene/Resources.h"

#include <algorithm>

#include <fstream>
#include <set>
#include <sstream>

#include "platform/core/JsonText.h"
#include "platform/scene/FileLoadContext.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Scene.h"

namespace platform {
namespace {

struct Cache {
    std::filesystem::path root = "assets";
    std::map<std::string, std::shared_ptr<nlohmann::json>, std::less<>> json;
    std::map<std::string, std::shared_ptr<const TemplateData>, std::less<>> prefabs;
    std::map<std::string, std::unique_ptr<Object>, std::less<>> assets;
    std::set<std::string, std::less<>> loadingAssets;
};
Cache& TheCache() {
    // Never torn down: at exit the parsed files and assets would only be freed one by one for
    // nothing (a sizeable part of a short run's end). Clear() still empties it.
    static Cache* cache = new Cache;
    return *cache;
}

}  // namespace

void Resources::SetRoot(std::filesystem::path root) {
    Clear();
    TheCache().root = std::move(root);
}
const std::filesystem::path& Resources::Root() { return TheCache().root; }

std::filesystem::path Resources::FileFor(const std::string& resourcePath) {
    return TheCache().root / (resourcePath + ".json");
}

bool Resources::Exists(const std::string& resourcePath) {
    // A file already read is there for the rest of the run (the cache keeps what was read).
    if (TheCache().json.count(resourcePath)) return true;
    std::error_code ec;
    return std::filesystem::is_regular_file(FileFor(resourcePath), ec);
}

std::vector<std::string> Resources::AllDataFiles() {
    std::error_code ec;
    const std::filesystem::path& root = Root();
    std::vector<std::string> resources;
    // The walk's paths all start with the root: cutting it off gives the resource path without
    // resolving every folder on the way (filesystem::relative reads each link of both paths).
    for (auto& e : std::filesystem::recursive_directory_iterator(root, ec))
        if (e.is_regular_file() && e.path().extension() == ".json")
            resources.push_back(e.path().lexically_relative(root).replace_extension().generic_string());
    std::sort(resources.begin(), resources.end());
    return resources;
}

const nlohmann::json& Resources::LoadJson(const std::string& resourcePath) {
    Cache& c = TheCache();
    if (auto it = c.json.find(resourcePath); it != c.json.end()) return *it->second;
    std::string file = FileFor(resourcePath).string();
    // Resource paths are names inside the assets folder, never a way out of it.
    if (resourcePath.empty() || resourcePath.find("..") != std::string::npos || resourcePath[0] == '/')
        throw ContentError(file, "", "\"" + resourcePath + "\" is not a resource path inside the assets folder");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(file, "", "file not found (resource \"" + resourcePath + "\")");
    std::stringstream text;
    text << in.rdbuf();
    auto doc = std::make_shared<nlohmann::json>();
    try {
        *doc = ParseJsonText(text.str(), {.rejectDuplicateKeys = true});
    } catch (const JsonTextError& e) {
        throw ContentError(file, e.pointer(), e.what());
    }
    return *c.json.emplace(resourcePath, std::move(doc)).first->second;
}

Prefab Resources::LoadPrefab(const std::string& resourcePath) {
    Cache& c = TheCache();
    if (auto it = c.prefabs.find(resourcePath); it != c.prefabs.end()) return Prefab(it->second);
    const nlohmann::json& doc = LoadJson(resourcePath);
    auto data = std::make_shared<TemplateData>();
    data->path = resourcePath;
    data->file = FileFor(resourcePath).string();
    data->root = doc;
    if (!doc.is_object()) throw ContentError(data->file, "", "a template is one scene object (a JSON object)");
    c.prefabs[resourcePath] = data;
    return Prefab(data);
}

Object* Resources::LoadAsset(const std::string& resourcePath) {
    Cache& c = TheCache();
    if (auto it = c.assets.find(resourcePath); it != c.assets.end()) return it->second.get();
    std::string file = FileFor(resourcePath).string();
    if (c.loadingAssets.count(resourcePath)) throw ContentError(file, "", "the asset refers to itself");
    const nlohmann::json& doc = LoadJson(resourcePath);
    if (!doc.is_object() || !doc.contains("type") || !doc["type"].is_string())
        throw ContentError(file, "/type", "an asset file needs a \"type\", e.g. {\"type\": \"GameConfig\", ...}");
    std::string type = doc["type"].get<std::string>();
    const TypeInfo* info = Registry::Global().Find(type);
    if (!info || info->isComponent || !info->create)
        throw ContentError(file, "/type", "unknown asset type \"" + type + "\"");
    std::unique_ptr<Object> asset = info->create();
    asset->name = resourcePath;
    c.loadingAssets.insert(resourcePath);
    try {
        // Assets may name other assets and templates, never scene objects.
        FileLoadContext ctx(file, "an asset cannot refer to scene objects; use {\"asset\": ...} or {\"template\": ...}");
        ReadFields(*info, info->self(*asset), doc, ctx, {"type"});
    } catch (...) {
        c.loadingAssets.erase(resourcePath);
        throw;
    }
    c.loadingAssets.erase(resourcePath);
    Object* raw = asset.get();
    c.assets[resourcePath] = std::move(asset);
    return raw;
}

void Resources::CheckAsset(const std::string& resourcePath) {
    Object* asset = LoadAsset(resourcePath);
    const TypeInfo* info = Registry::Global().TypeOf(*asset);
    if (!info) return;
    FileLoadContext ctx(FileFor(resourcePath).string(), "");
    CheckFields(*info, info->self(*asset), ctx);
}

void Resources::Clear() {
    Cache& c = TheCache();
    c.json.clear();
    c.prefabs.clear();
    c.assets.clear();
    c.loadingAssets.clear();
}

}  // namespace platform
