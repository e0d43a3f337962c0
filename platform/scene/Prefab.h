#pragma once
// A loaded template: a JSON tree of scene objects that can be instantiated any number of times.
//   {"name": "Ball", "tag": "Ball", "layer": 0, "active": true,
//    "position": [0,0,0], "rotation": [0,0,0], "scale": [1,1,1],
//    "components": [{"type": "Rigidbody", "mass": 1}],
//    "children": [{...}, {"template": "prefabs/Rope", "name": "Rope", "position": [0,1,0],
//                  "set": [{"path": "Hand", "component": "Hand", "fields": {"size": 2}}]}]}
// Inside a template, {"ref": "Body/Hand"} names an object by its path from the template's root
// ("" is the root itself); {"template": "prefabs/Ball"} and {"asset": "GameData"} name resources.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/FieldCodec.h"

namespace platform {

class Scene;
class SceneObject;
class Transform;

struct TemplateData {
    std::string path;  // resource path ("LevelPrefabs/Level1")
    std::string file;  // file on disk, for messages
    nlohmann::json root;
};

class Prefab {
public:
    Prefab() = default;
    explicit Prefab(std::shared_ptr<const TemplateData> data) : data_(std::move(data)) {}

    explicit operator bool() const { return data_ != nullptr; }
    const std::string& path() const;
    const TemplateData* data() const { return data_.get(); }

    // Builds the whole tree, resolves its references, then brings it to life (Awake, OnEnable in
    // tree order). With no pose given the template's own position and rotation are kept.
    SceneObject* Instantiate(Transform* parent = nullptr) const;
    SceneObject* Instantiate(Vector3 position, Quaternion rotation, Transform* parent = nullptr) const;
    SceneObject* Instantiate(Scene& scene, Transform* parent = nullptr) const;
    SceneObject* Instantiate(Scene& scene, const Vector3* position, const Quaternion* rotation, Transform* parent) const;

    // The same, for things made again and again in play (balloons, ropes, bursts): an earlier
    // instance destroyed whole comes back instead of a new build, put back as the template built
    // it, with fresh moments and fresh handles, so it plays exactly as a new one would.
    SceneObject* Spawn(Vector3 position, Quaternion rotation, Transform* parent = nullptr) const;
    SceneObject* Spawn(Transform* parent = nullptr) const;
    SceneObject* Spawn(Scene& scene, const Vector3* position, const Quaternion* rotation, Transform* parent) const;
    // Builds instances (no moment runs) until `count` wait in the scene's pool, so the first
    // spawns in play take nothing from the heap. For a level's first frames.
    void Prewarm(Scene& scene, int count) const;
    // Off: Spawn builds anew every time and Prewarm builds nothing (to compare the two).
    static void SetRecycling(bool on);

private:
    std::shared_ptr<const TemplateData> data_;
};

// Recycling: the same template again needs no new hold on it.
template <>
struct FreshValue<Prefab> {
    using Held = Prefab;
    static Held Take(const Prefab& m) { return m; }
    static void Put(Prefab& m, const Held& h) {
        if (m.data() != h.data()) m = h;
    }
};

// {"template": "prefabs/Ball"} or null.
template <>
struct FieldCodec<Prefab> {
    static void Read(const nlohmann::json& v, Prefab& out, LoadContext& ctx);
};

// Builds a whole scene file ({"objects": [template nodes]}) into `scene`; references may name
// any root by its name as the first part of the path. Throws ContentError on bad data.
void LoadSceneFile(Scene& scene, const std::string& resourcePath);

// Builds a scene file without running any moment, checks it, and frees it again.
void CheckSceneFile(Scene& scene, const std::string& resourcePath);

// Builds a template into `scene` without running any moment, checks it, and frees it again
// (the content check). Throws ContentError on bad data.
void CheckTemplate(Scene& scene, const Prefab& prefab);

// The content check of one data file, by its kind: an asset ({"type": ...}), a scene file
// ({"objects": [...]}) or a template. Throws ContentError on bad data. Templates it nests that
// are among `checkedApart` (sorted resource paths, checked on their own by the same check) are
// checked here only for what this file says of them: their pose, overrides and the references
// into them.
void CheckDataFile(Scene& scratch, const std::string& resourcePath, const std::vector<std::string>& checkedApart = {});

}  // namespace platform
