// Turning template and scene files into live scene objects, in two phases: build every object
// and set every plain field, then resolve references by path, then run the creation moments.
#include <algorithm>
#include <set>
#include <vector>

#include "platform/scene/FileLoadContext.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"

namespace platform {
namespace {

// A scale beyond this makes shapes the physics cannot handle.
constexpr double kMaxScale = 10000;

// Templates being built right now, to catch a template that contains itself.
std::vector<std::string>& BuildStack() {
    // One stack is shared by every builder: a nested template is built by a builder of its own,
    // which must still see the paths its outer builders are in the middle of.
    static std::vector<std::string> stack;
    return stack;
}

// Builds the objects of one file. Each nested template gets an inner builder with its own file
// name, root and references; once that succeeds, its objects and components are added to the outer
// builder's lists, so the outermost one can check or free the whole tree.
class TreeBuilder : public FileLoadContext {
public:
    TreeBuilder(Scene& scene, std::string file) : FileLoadContext(std::move(file), ""), scene_(scene) {}

    // Throws and does not return, so the code after a failed test can rely on what was tested.
    [[noreturn]] void Fail(const std::string& what) override { throw ContentError(file(), Pointer(), what); }
    std::string Pointer() const override {
        // While references are resolved the scopes that led to them have closed, so the place
        // saved with the reference is reported instead.
        return pointerOverride_.empty() ? FileLoadContext::Pointer() : pointerOverride_;
    }

    void DeferRef(const nlohmann::json& ref, const std::string& wantType,
                  std::function<std::string(Object*)> assign) override {
        // The order of the tests matters: the key is looked up only once the value is known to be
        // an object that has it.
        if (!ref.is_object() || !ref.contains("ref") || !ref["ref"].is_string())
            Fail("expected a reference like {\"ref\": \"Path/To/Object\"}, found " + JsonExcerpt(ref));
        for (auto it = ref.begin(); it != ref.end(); ++it)
            if (it.key() != "ref" && it.key() != "component")
                Fail("unknown key \"" + it.key() + "\" in a reference (keys: ref, component)");
        if (ref.contains("component") && !ref["component"].is_string()) Fail("\"component\" must name a type");
        // The place and the root are saved now, because both will have changed by the time
        // ResolveAll runs. A null root tells Locate to search the scene's roots by name.
        deferred_.push_back({ref["ref"].get<std::string>(),
                             ref.contains("component") ? ref["component"].get<std::string>() : std::string(),
                             wantType, std::move(assign), Pointer(), sceneMode_ ? nullptr : currentRoot_});
    }

    // Builds one node (and its subtree) under `parent`; the first node built is the template root.
    SceneObject* BuildNode(const nlohmann::json& node, Transform* parent) {
        if (!node.is_object()) Fail("expected a scene object (a JSON object), found " + std::string(node.type_name()));
        // An instance of another template takes its components and children from that template, so
        // these keys are not read on such a node.
        if (node.contains("template")) return BuildNested(node, parent);

        std::string name = "Object";
        if (node.contains("name")) {
            LoadScope s(*this, "name");
            FieldCodec<std::string>::Read(node["name"], name, *this);
        }
        SceneObject* obj = scene_.CreateForBuild(name, parent);
        // Recorded before its pose or components are read: if one of those fails, FreeBuilt still
        // finds the half-built object.
        built_.push_back(obj);
        // Set before the components are read, since the references in their fields remember this
        // root.
        if (!currentRoot_) currentRoot_ = obj;
        if (!outline_) ReadPose(node, *obj, {"name", "components", "children"});

        if (node.contains("components")) {
            LoadScope s(*this, "components");
            const auto& list = node["components"];
            if (!list.is_array()) Fail("expected a list of components");
            for (std::size_t i = 0; i < list.size(); ++i) {
                LoadScope si(*this, std::to_string(i));
                AddComponent(*obj, list[i]);
            }
        }
        if (node.contains("children")) {
            LoadScope s(*this, "children");
            const auto& list = node["children"];
            if (!list.is_array()) Fail("expected a list of child objects");
            for (std::size_t i = 0; i < list.size(); ++i) {
                LoadScope si(*this, std::to_string(i));
                // The child attaches to this object as it is built, so siblings end up in the
                // order of the file.
                BuildNode(list[i], &obj->transform());
            }
        }
        return obj;
    }

    // Has to wait until all objects of the file exist, since a reference may point to an object
    // written further down. Each assign answers with an error text, and an empty one means the
    // target was accepted.
    void ResolveAll(const std::vector<SceneObject*>& sceneRoots) {
        for (auto& d : deferred_) {
            pointerOverride_ = d.pointer;
            Object* target = Locate(d, sceneRoots);
            std::string bad = d.assign(target);
            if (!bad.empty()) Fail(bad);
        }
        // Later failures must report the live scopes again, not the place of the last reference.
        pointerOverride_.clear();
        deferred_.clear();
    }

    // The content check of what every built component requires be set, once the whole tree is
    // built, its references resolved and its overrides applied.
    void CheckRequired() {
        for (const auto& c : components_) {
            // The list also holds components of nested templates, so each message needs the file
            // and place saved with the component, not those of this builder.
            SpotContext ctx(c.file, c.pointer);
            CheckFields(*c.info, c.info->self(*c.component), ctx);
        }
    }

    void FreeBuilt() {
        // Only the topmost built objects; their subtrees go with them.
        std::vector<SceneObject*> tops;
        // Say A, with a child B, was built under an existing object P. P is not in the list, so A
        // is a top; the parent of B is A, which is in the list, so B goes with A. The tops are
        // gathered before the first one is freed, because this loop reads the parents of objects
        // that freeing would destroy.
        for (SceneObject* o : built_) {
            Transform* p = o->transform().parent();
            if (!p || std::find(built_.begin(), built_.end(), &p->gameObject()) == built_.end()) tops.push_back(o);
        }
        // Emptied first, so neither list keeps pointers to the freed objects, and a second call
        // would find nothing to free.
        built_.clear();
        components_.clear();
        for (SceneObject* o : tops) scene_.FreeNow(*o);
    }

    // Builds a whole template under `parent` and resolves its references; on failure frees what
    // it built and passes the error on.
    SceneObject* BuildTemplate(const TemplateData& data, Transform* parent) {
        // Stays on the stack just while this template is being built; both ways out below pop it,
        // so the stack is balanced after a failure too.
        BuildStack().push_back(data.path);
        try {
            SceneObject* root = BuildNode(data.root, parent);
            // No scene roots are needed here: references of a template carry their own root.
            ResolveAll({});
            BuildStack().pop_back();
            return root;
        } catch (...) {
            BuildStack().pop_back();
            FreeBuilt();
            throw;
        }
    }

    // The content check of a whole folder: a template nested here that is checked on its own
    // file (one of `apart`, sorted), and that this file does not override, is built only in
    // outline: its objects by name and the components on them, which is all that references
    // from this file can reach. Its fields, poses and overrides are checked on its own file.
    void CheckApart(const std::vector<std::string>* apart) { apart_ = apart; }

    SceneObject* root() const { return currentRoot_; }
    void StartNewRoot() { currentRoot_ = nullptr; }
    // References name a scene root by its name as the first part of the path.
    void UseSceneRoots() { sceneMode_ = true; }

private:
    struct Deferred {
        std::string path, component, wantType;
        std::function<std::string(Object*)> assign;
        std::string pointer;
        SceneObject* root;  // null: the scene's roots
    };

    void ReadPose(const nlohmann::json& node, SceneObject& obj, std::initializer_list<std::string_view> others) {
        static const std::set<std::string, std::less<>> poseKeys = {"tag", "layer", "active", "position", "rotation", "scale"};
        for (auto it = node.begin(); it != node.end(); ++it) {
            const std::string& k = it.key();
            // Keys the caller reads itself are passed over here; what is left must be a pose key.
            if (std::find(others.begin(), others.end(), k) != others.end()) continue;
            LoadScope s(*this, k);
            // Tested inside the scope of the key, so the message points at the misspelt key
            // itself.
            if (!poseKeys.count(k))
                Fail("unknown key \"" + k + "\" of a scene object (keys: name, tag, layer, active, position, "
                     "rotation, scale, components, children, template, set)");
            const auto& v = it.value();
            Transform& t = obj.transform();
            if (k == "tag") FieldCodec<std::string>::Read(v, obj.tag, *this);
            else if (k == "layer") {
                FieldCodec<int>::Read(v, obj.layer, *this);
                // Both ends are allowed: 0 and 31 pass, -1 and 32 are refused.
                if (obj.layer < 0 || obj.layer > 31) Fail("a layer is a number from 0 to 31");
            } else if (k == "active") {
                bool a = true;
                FieldCodec<bool>::Read(v, a, *this);
                obj.SetActive(a);
            } else if (k == "position") {
                Vector3 p;
                FieldCodec<Vector3>::Read(v, p, *this);
                t.setLocalPosition(p);
            } else if (k == "rotation") {
                Quaternion q;
                FieldCodec<Quaternion>::Read(v, q, *this);
                t.setLocalRotation(q);
            } else if (k == "scale") {
                Vector3 sc;
                // A single number scales all three axes alike: 2 becomes (2, 2, 2).
                if (v.is_number()) sc = Vector3::one() * codec::Number(v, *this);
                else FieldCodec<Vector3>::Read(v, sc, *this);
                // The lower end is negative, so a mirroring scale such as -1 is within the range.
                fieldrules::InRange(sc, Range{-kMaxScale, kMaxScale}, *this);
                t.setLocalScale(sc);
            }
        }
    }

    void AddComponent(SceneObject& obj, const nlohmann::json& c) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            Fail("a component needs a \"type\", e.g. {\"type\": \"Rigidbody\"}");
        std::string type = c["type"].get<std::string>();
        const TypeInfo* info = Registry::Global().Find(type);
        // A registered type is refused as well when it is not a component or has no way to be
        // created.
        if (!info || !info->isComponent || !info->create) {
            LoadScope s(*this, "type");
            Fail("unknown component type \"" + type + "\"");
        }
        // The pointer owns the new object until the cast has succeeded, so a failure in between
        // still frees it. After that the ownership passes to the scene object, and the plain
        // pointer kept here owns nothing.
        std::unique_ptr<Object> made = info->create();
        auto* comp = dynamic_cast<Component*>(made.get());
        if (!comp) Fail("\"" + type + "\" is not a component");
        made.release();
        obj.AddComponent(std::unique_ptr<Component>(comp));
        if (outline_) return;  // its fields are checked on its own file
        // The file and place are noted while the scopes are still open, for CheckRequired to
        // report later.
        components_.push_back({comp, info, file(), Pointer()});
        ReadFields(*info, info->self(*comp), c, *this, {"type"});
    }

    // Builds an instance of another template in a fixed order: the template with its own
    // references, then the new name, the pose, and last the overrides of this file.
    SceneObject* BuildNested(const nlohmann::json& node, Transform* parent) {
        std::string path;
        {
            LoadScope s(*this, "template");
            FieldCodec<std::string>::Read(node["template"], path, *this);
        }
        Prefab prefab;
        {
            LoadScope s(*this, "template");
            prefab = LoadPrefab(path);
        }
        auto& stack = BuildStack();
        // If A contains B and B contains A, the stack is A, B when the inner node naming A is
        // reached, so it is refused instead of recursing without end. Two copies of B side by side
        // are fine, since the first has left the stack before the second starts.
        if (std::find(stack.begin(), stack.end(), path) != stack.end()) {
            LoadScope s(*this, "template");
            Fail("the template \"" + path + "\" contains itself");
        }
        // The inner builder carries the file of the nested template, so errors inside it name that
        // file and not this one.
        TreeBuilder inner(scene_, prefab.data()->file);
        const bool overridden = node.contains("set");
        // Outline passes down to everything nested below. Otherwise it is chosen only for an
        // instance without overrides: a "set" needs the real field values in place before it
        // changes them.
        inner.outline_ = outline_ || (!overridden && CheckedApart(path, *prefab.data()));
        // What this file overrides is checked whole, down to the last nested template.
        if (!overridden) inner.apart_ = apart_;
        // References written in the nested template are resolved in here, against its own root,
        // before this file changes anything on the instance.
        SceneObject* obj = inner.BuildTemplate(*prefab.data(), parent);
        // Taken over only after success. Had the inner build failed, it would have freed its
        // objects itself, and listing them here would free them twice.
        for (SceneObject* b : inner.built_) built_.push_back(b);
        for (auto& c : inner.components_) components_.push_back(std::move(c));
        // The first node of a file may itself be an instance; its root then serves as the root for
        // the references of this file.
        if (!currentRoot_) currentRoot_ = obj;

        // Read even in outline, because paths in this file find the instance under its new name.
        if (node.contains("name")) {
            LoadScope s(*this, "name");
            FieldCodec<std::string>::Read(node["name"], obj->name, *this);
        }
        if (outline_) return obj;  // the instance's pose and overrides are its own file's
        // Only the keys present are applied, so a pose value the node leaves out stays as the
        // template set it.
        ReadPose(node, *obj, {"name", "template", "set"});
        if (overridden) ApplyOverrides(*obj, node["set"]);
        return obj;
    }

    // A template the folder check reaches on its own file, as a template (not an asset or a
    // scene file, which are checked as such and so never as a template).
    bool CheckedApart(const std::string& path, const TemplateData& data) const {
        // The list must be sorted, as it is searched by halving. Without a list nothing counts as
        // checked apart. The last two tests mirror the choice made in CheckDataFile.
        return apart_ && std::binary_search(apart_->begin(), apart_->end(), path) && data.root.is_object() &&
               !data.root.contains("type") && !data.root.contains("objects");
    }

    // {"path": "Body", "component": "Enemy", "fields": {...}}: changes fields of the instance.
    void ApplyOverrides(SceneObject& instance, const nlohmann::json& list) {
        LoadScope s(*this, "set");
        if (!list.is_array()) Fail("expected a list of overrides");
        for (std::size_t i = 0; i < list.size(); ++i) {
            LoadScope si(*this, std::to_string(i));
            const auto& o = list[i];
            if (!o.is_object() || !o.contains("component") || !o["component"].is_string() || !o.contains("fields"))
                Fail("an override needs \"component\" and \"fields\" (and \"path\" inside the instance)");
            // With no path the text is empty, and Find then returns the root of the instance.
            std::string p = o.contains("path") && o["path"].is_string() ? o["path"].get<std::string>() : "";
            Transform* t = instance.transform().Find(p);
            if (!t) Fail("no object at \"" + p + "\" inside the instance");
            const TypeInfo* info = Registry::Global().Find(o["component"].get<std::string>());
            if (!info) Fail("unknown component type \"" + o["component"].get<std::string>() + "\"");
            // If several components match, the first one in the object's list is the one changed.
            Component* target = nullptr;
            for (const auto& c : t->gameObject().components())
                if (info->isInstance(*c)) { target = c.get(); break; }
            if (!target) Fail("the object \"" + p + "\" has no " + info->name);
            LoadScope sf(*this, "fields");
            // References among these fields are deferred on this builder, so their paths start at
            // the root of this file, not at the instance.
            ReadFields(*info, info->self(*target), o["fields"], *this, {});
        }
    }

    Object* Locate(const Deferred& d, const std::vector<SceneObject*>& sceneRoots) {
        SceneObject* obj = nullptr;
        // In a template the path starts below the root and does not name it; an empty path is the
        // root itself.
        if (d.root) {
            Transform* t = d.root->transform().Find(d.path);
            obj = t ? &t->gameObject() : nullptr;
        } else {
            std::string_view path = d.path;
            auto slash = path.find('/');
            // "Car/Wheel/Rim" splits into the root "Car" and the path "Wheel/Rim" below it. For
            // plain "Car" there is no slash, so the whole text is the root's name and the rest is
            // empty, which finds the root.
            std::string_view first = path.substr(0, slash);
            for (SceneObject* r : sceneRoots)
                if (r->name == first) {
                    Transform* t = r->transform().Find(slash == std::string_view::npos ? "" : path.substr(slash + 1));
                    obj = t ? &t->gameObject() : nullptr;
                    // The first root of that name decides: if the rest of the path is not found
                    // below it, later roots of the same name are not tried.
                    break;
                }
        }
        if (!obj) Fail("no object at the path \"" + d.path + "\"");
        // A type named in the reference goes before the type the field asks for; assign still has
        // the last word on whether the object suits.
        std::string type = !d.component.empty() ? d.component : d.wantType;
        // With no type asked for, the reference means the object itself, not one of its
        // components.
        if (type.empty() || type == "SceneObject") return obj;
        const TypeInfo* info = Registry::Global().Find(type);
        if (!info) Fail("unknown component type \"" + type + "\"");
        for (const auto& c : obj->components())
            if (info->isInstance(*c)) return c.get();
        Fail("the object \"" + d.path + "\" has no " + type + " component");
    }

    // What CheckRequired needs to check a component after its builder's scopes have closed. The
    // pointer does not own the component.
    struct BuiltComponent {
        Component* component;
        const TypeInfo* info;
        std::string file, pointer;  // where it is written
    };
    // Messages at a component's spot in its own file (which a nested template may not share).
    class SpotContext : public FileLoadContext {
    public:
        SpotContext(std::string file, std::string pointer) : FileLoadContext(std::move(file), ""), base_(std::move(pointer)) {}
        // Puts the place of the component in front of the place of the field being checked, so the
        // message leads to the exact field.
        std::string Pointer() const override { return base_ + FileLoadContext::Pointer(); }

    private:
        std::string base_;
    };

    Scene& scene_;
    std::vector<BuiltComponent> components_;
    // Empty except while ResolveAll works; empty means the open scopes give the place.
    std::string pointerOverride_;
    std::vector<Deferred> deferred_;
    // Objects made by this builder and by the nested ones that succeeded. It is a list for
    // FreeBuilt and owns nothing.
    std::vector<SceneObject*> built_;
    SceneObject* currentRoot_ = nullptr;
    bool sceneMode_ = false;
    const std::vector<std::string>* apart_ = nullptr;  // templates checked on their own files
    bool outline_ = false;                             // building only names and components
};

}  // namespace

namespace {
// Lets every component of a tree just built fill the pools of what it spawns in play.
void WarmPoolsBelow(SceneObject& root, Scene& scene) {
    for (const auto& c : root.components()) c->WarmPools(scene);
    for (Transform* child : root.transform().children()) WarmPoolsBelow(child->gameObject(), scene);
}
}  // namespace

const std::string& Prefab::path() const {
    // Static, so the reference returned for an empty template stays valid after the call.
    static const std::string none;
    return data_ ? data_->path : none;
}

SceneObject* Prefab::Instantiate(Transform* parent) const {
    // Needs an active scene. The two nulls leave the root with the pose written in the template.
    return Instantiate(*Scene::Active(), nullptr, nullptr, parent);
}
SceneObject* Prefab::Instantiate(Vector3 position, Quaternion rotation, Transform* parent) const {
    return Instantiate(*Scene::Active(), &position, &rotation, parent);
}
SceneObject* Prefab::Instantiate(Scene& scene, Transform* parent) const {
    return Instantiate(scene, nullptr, nullptr, parent);
}

SceneObject* Prefab::Instantiate(Scene& scene, const Vector3* position, const Quaternion* rotation,
                                 Transform* parent) const {
    if (!data_) throw MissingReferenceError("Instantiate was given an empty template");
    TreeBuilder builder(scene, data_->file);
    SceneObject* root = builder.BuildTemplate(*data_, parent);
    // World values, also under a parent: position (12, 0, 0) below an unturned, unscaled parent at
    // (10, 0, 0) gives the local position (2, 0, 0). Set before FinishBuild, so whatever that runs
    // finds the object in place.
    if (position) root->transform().setPosition(*position);
    if (rotation) root->transform().setRotation(*rotation);
    scene.FinishBuild(*root);
    WarmPoolsBelow(*root, scene);  // after the tree's own bodies joined: the room is for later
    return root;
}

namespace {
// One switch for all templates and scenes.
bool recycling = true;
}  // namespace

// Pools already filled are left as they are; Spawn and Prewarm just stop using them.
void Prefab::SetRecycling(bool on) { recycling = on; }

SceneObject* Prefab::Spawn(Vector3 position, Quaternion rotation, Transform* parent) const {
    return Spawn(*Scene::Active(), &position, &rotation, parent);
}
SceneObject* Prefab::Spawn(Transform* parent) const { return Spawn(*Scene::Active(), nullptr, nullptr, parent); }

SceneObject* Prefab::Spawn(Scene& scene, const Vector3* position, const Quaternion* rotation, Transform* parent) const {
    if (!data_) throw MissingReferenceError("Spawn was given an empty template");
    if (!recycling) return Instantiate(scene, position, rotation, parent);
    // Null means no instance could be taken, so one is built the ordinary way.
    SceneObject* root = scene.TakeFromPool(*data_, parent);
    if (!root) {
        TreeBuilder builder(scene, data_->file);
        root = builder.BuildTemplate(*data_, parent);
        // Must come before the pose and FinishBuild, so that what is kept is the state the
        // template built and not that of this spawn. The answer can be ignored: an instance that
        // is not kept is still a usable object.
        scene.KeepForReuse(*root, data_);
    }
    if (position) root->transform().setPosition(*position);
    if (rotation) root->transform().setRotation(*rotation);
    scene.FinishBuild(*root);
    return root;
}

void Prefab::Prewarm(Scene& scene, int count) const {
    if (!data_) throw MissingReferenceError("Prewarm was given an empty template");
    if (!recycling) return;
    // The count is the number that should be waiting, not the number to add: with 3 waiting, a
    // count of 5 builds two more and a count of 2 builds none.
    for (int waiting = scene.pooledCount(*data_); waiting < count; ++waiting) {
        TreeBuilder builder(scene, data_->file);
        SceneObject* root = builder.BuildTemplate(*data_, nullptr);
        if (!scene.KeepForReuse(*root, data_)) {
            scene.FreeNow(*root);  // a template that cannot be recycled has no pool
            return;
        }
        // Parked without FinishBuild, which runs when Spawn takes the instance out.
        scene.Park(*root);
        WarmPoolsBelow(*root, scene);
    }
}

void FieldCodec<Prefab>::Read(const nlohmann::json& v, Prefab& out, LoadContext& ctx) {
    if (v.is_null()) {
        out = Prefab();
        return;
    }
    // Exactly one key is allowed, so a reference in a field cannot carry a name, a pose or
    // overrides.
    if (!v.is_object() || !v.contains("template") || !v["template"].is_string() || v.size() != 1)
        ctx.Fail("expected a template reference like {\"template\": \"prefabs/Ball\"}, found " + JsonExcerpt(v));
    out = ctx.LoadPrefab(v["template"].get<std::string>());
}

namespace {
// Builds and resolves every root of a scene file; the roots are returned still being built.
std::vector<SceneObject*> BuildSceneFile(Scene& scene, const std::string& resourcePath, TreeBuilder& builder) {
    const nlohmann::json& doc = Resources::LoadJson(resourcePath);
    // Has to come before the first node is built, because each reference notes at that moment
    // which way it will be looked up.
    builder.UseSceneRoots();
    std::vector<SceneObject*> roots;
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
        builder.Fail("a scene file is {\"objects\": [ ...scene objects... ]}");
    LoadScope s(builder, "objects");
    const auto& list = doc["objects"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        LoadScope si(builder, std::to_string(i));
        builder.StartNewRoot();
        roots.push_back(builder.BuildNode(list[i], nullptr));
    }
    // Runs after the last root is built, so objects under one root can refer to objects under
    // another, whichever comes first in the file.
    builder.ResolveAll(roots);
    return roots;
}
}  // namespace

namespace {
void CheckScene(Scene& scene, const std::string& resourcePath, const std::vector<std::string>* apart) {
    TreeBuilder builder(scene, Resources::FileFor(resourcePath).string());
    builder.CheckApart(apart);
    try {
        // The objects are built but never passed to FinishBuild, and they are freed again whether
        // the check passes or fails.
        BuildSceneFile(scene, resourcePath, builder);
        builder.CheckRequired();
    } catch (...) {
        builder.FreeBuilt();
        throw;
    }
    builder.FreeBuilt();
}

void CheckTemplateIn(Scene& scene, const Prefab& prefab, const std::vector<std::string>* apart) {
    TreeBuilder builder(scene, prefab.data()->file);
    builder.CheckApart(apart);
    // Outside the try block because BuildTemplate frees its own objects when it fails.
    builder.BuildTemplate(*prefab.data(), nullptr);
    try {
        builder.CheckRequired();
    } catch (...) {
        builder.FreeBuilt();
        throw;
    }
    builder.FreeBuilt();
}
}  // namespace

// Without a list, nested templates are checked whole instead of in outline.
void CheckSceneFile(Scene& scene, const std::string& resourcePath) { CheckScene(scene, resourcePath, nullptr); }

void LoadSceneFile(Scene& scene, const std::string& resourcePath) {
    TreeBuilder builder(scene, Resources::FileFor(resourcePath).string());
    std::vector<SceneObject*> roots;
    try {
        roots = BuildSceneFile(scene, resourcePath, builder);
    } catch (...) {
        builder.FreeBuilt();
        throw;
    }
    // All roots are built and linked before the first is finished, and all are finished before the
    // first pool is warmed.
    for (SceneObject* r : roots) scene.FinishBuild(*r);
    for (SceneObject* r : roots) WarmPoolsBelow(*r, scene);
}

void CheckDataFile(Scene& scratch, const std::string& resourcePath, const std::vector<std::string>& checkedApart) {
    const nlohmann::json& doc = Resources::LoadJson(resourcePath);
    if (!doc.is_object()) return;  // not a kind of file the game loads
    // The keys decide the kind of file, and "type" goes first: a file with both "type" and
    // "objects" is checked as an asset. The list handed on must be sorted, since CheckedApart
    // searches it by halving.
    if (doc.contains("type")) Resources::CheckAsset(resourcePath);
    else if (doc.contains("objects")) CheckScene(scratch, resourcePath, &checkedApart);
    else CheckTemplateIn(scratch, Resources::LoadPrefab(resourcePath), &checkedApart);
}

void CheckTemplate(Scene& scene, const Prefab& prefab) { CheckTemplateIn(scene, prefab, nullptr); }

}  // namespace platform
