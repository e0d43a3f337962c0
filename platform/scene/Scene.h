#pragma once
// The loaded scene: owns every scene object, runs the components' moments in frame order,
// destroys at the end of the frame and reloads on request.
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_set>
#include <vector>

#include "platform/scene/Registry.h"
#include "platform/scene/SceneObject.h"

namespace platform {

struct TemplateData;
namespace detail {
struct PooledInstance;
}

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene the game is playing; set by the Application (and by tests).
    static Scene* Active() { return active_; }
    static void SetActive(Scene* scene) { active_ = scene; }

    // A new empty object, live at once (active, no components but its Transform).
    SceneObject* CreateObject(std::string name, Transform* parent = nullptr);

    // Building a tree without running moments, then bringing it to life in tree order.
    SceneObject* CreateForBuild(std::string name, Transform* parent);
    void FinishBuild(SceneObject& root);

    // Marks for destruction at the end of the frame; the object stays readable until then and
    // gets no further moments. Destroying a scene object takes its children with it.
    void Destroy(SceneObject& obj);
    void Destroy(Component& c);
    // Keeps an object (a root) alive across scene reloads.
    void DontDestroyOnLoad(SceneObject& obj);

    // Recycling (Prefab::Spawn builds through these). A built instance of `from` is kept track
    // of if every component in it can be reused; once all of its objects have been destroyed
    // (their OnDisable and OnDestroy run, handles to them read false, as for any destroy) it
    // waits for the next spawn of the same template instead of being freed.
    // Returns false (nothing kept) for a template with a component that cannot be recycled.
    bool KeepForReuse(SceneObject& root, std::shared_ptr<const TemplateData> from);
    // Puts a kept instance that never came to life (no moment ran) straight into its pool.
    void Park(SceneObject& root);
    // Instances of `from` waiting in the pools.
    int pooledCount(const TemplateData& from) const;
    // A waiting instance of `from`, put back as the template built it (names, tags, layers,
    // active switches, local poses, components' fields) under `parent`, still being built (its
    // Awake and OnEnable come with FinishBuild, Start before its first update); or nullptr.
    SceneObject* TakeFromPool(const TemplateData& from, Transform* parent);
    // Instances waiting in the pools. They outlive a reload (the scene's objects are destroyed
    // then, and theirs wait like any other): the next level starts with them warm.
    std::size_t pooledCount() const;

    // The first component of type T on an active object of type T in scene order (roots, depth first).
    template <class T>
    T* FindFirstObjectOfType() const {
        for (Transform* root : roots_)
            if (T* t = root->gameObject().GetComponentInChildren<T>(false)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (Transform* root : roots_)
            for (T* t : root->gameObject().GetComponentsInChildren<T>(false)) out.push_back(t);
        return out;
    }
    // Calls f(T*) for each of what FindObjectsOfType<T> returns, in the same order, building no
    // list; f must not change the tree.
    template <class T, class F>
    void ForEachObjectOfType(F&& f) const {
        for (Transform* root : roots_) root->gameObject().ForEachInChildren<T>(f, false);
    }
    // First object by name, active ones only, in scene order.
    SceneObject* Find(std::string_view name) const;
    const std::vector<Transform*>& roots() const { return roots_; }
    std::size_t objectCount() const { return objects_.size() - objectHoles_; }

    // Frame loop steps.
    void RunFixedUpdate();
    void RunStartAndUpdate();
    void RunLateUpdate();
    void FlushDestroyed();
    // Room in the destroy lists for every object and component the scene holds now and its
    // pools hold, destroyed in one frame (a burst of pieces vanishing together takes nothing
    // from the heap then), in its lists of objects and of roots for all of them, and handle
    // controls for a round of the pools' renewals.
    void ReserveDestroys();
    // Destroys everything not kept on load, at once (used by reloads and teardown).
    void Clear();

    // Room for components added in play (the body a thrown or knocked-off ball is given):
    // `count` more of type T for this level, made now as `new T` makes them. AddComponent<T>()
    // takes one of them, its fields as a new one has them; one that goes with its object (or
    // on its own) comes back for the next. The asks of one level add up; a reload starts over.
    template <class T>
    void ReserveComponents(int count) {
        ReserveComponents(typeid(T), count, [] { return std::unique_ptr<Component>(WithMoments(new T())); });
    }
    // One of those reserved of exactly `type`, as new and not yet on any object; or null.
    std::unique_ptr<Component> TakeSpareComponent(const std::type_info& type);

    // Dormancy: what lies far from play and from everything the physics moves costs nothing per
    // frame. Each child of `parent` (a level's top-level pieces) becomes a unit that dozes off,
    // subtree and all, while it is far (platform::Vicinity), and wakes before anything near could
    // reach it. The moments of a dormant unit's components do what their class says
    // (Component::Dormancy); the physics world takes its bodies out of the simulation, which
    // hold their poses until it wakes. Units are looked at only near play: those asleep are
    // filed by where they lie along the lane.
    void AddDormantUnits(SceneObject& parent);
    std::size_t dormantUnitCount() const { return dormantCount_; }
    // Units that woke since the scene began (tests tell what has come back).
    std::size_t unitsWoken() const { return unitsWoken_; }
    // How the physics world hears of a unit dozing off or waking (its bodies leave the
    // simulation, and come back), and how it measures the reach of the colliders an object
    // carries. Set by the physics world.
    using DormancyHook = void (*)(SceneObject& root, bool dormant);
    using ReachMeasure = float (*)(const Transform& pivot);
    static void SetDormancyHooks(DormancyHook hook, ReachMeasure measure) {
        dormancyHook_ = hook;
        reachMeasure_ = measure;
    }

    // Asks for a reload of the scene at the end of this frame.
    void RequestReload() { reloadRequested_ = true; }
    bool TakeReloadRequest() { bool r = reloadRequested_; reloadRequested_ = false; return r; }

    // Called for every component moment that throws: content errors go on up, others are logged.
    static void ReportFailure(const Component* where, const char* moment);

private:
    friend class SceneObject;
    friend class Transform;
    friend class Component;
    template <class F> void Call(Component& c, const char* moment, F&& f);
    void Awaken(SceneObject& obj);                 // Awake + OnEnable for an object's subtree, tree order
    void AwakeAndEnable(Component& c);             // one component added to a live object
    void Enable(Component& c);
    void Disable(Component& c);
    void PropagateActive(SceneObject& obj, bool nowActive);
    void MarkDestroying(SceneObject& obj);
    void RunStarts();
    void TearDown(Component& c);
    void FreeComponents(std::vector<const Component*>& dead);
    void FreeObjects(const std::vector<SceneObject*>& tops, const std::vector<SceneObject*>& all);
    void Retire(std::unique_ptr<SceneObject> obj);
    void DropPools();
    void ReserveComponents(const std::type_info& type, int count, std::unique_ptr<Component> (*make)());
    // Takes `c` back into the reserved room of its type (its handles cut); false if there is none.
    bool KeepSpare(std::unique_ptr<Component>& c);

public:
    // Frees a tree at once without any moment (a half-built template that failed to load).
    void FreeNow(SceneObject& root);

private:
    // The moment lists: for each of FixedUpdate, Update and LateUpdate the components whose class
    // has that moment, in order of first enabling; and the components not started yet, in the
    // same order. A freed component leaves a hole, closed when no moment is running.
    enum ListIndex { kFixedList, kUpdateList, kLateList, kStartList, kListCount };
    struct MomentList {
        std::vector<Component*> items;
        std::size_t holes = 0;
    };
    void List(Component& c);
    void Unlist(Component& c);
    void Unlist(Component& c, int list);
    void CloseHoles();
    template <class F> void RunMoment(int list, const char* moment, F&& f);
    void AttachRoot(Transform& t);
    void DetachRoot(Transform& t);

    // Dormancy (SceneDormancy.cpp).
    struct Unit {
        Ref<SceneObject> root;
        bool dormant = false;
        Vector3 center{};    // the root's position when last measured
        float radius = -1;   // holds everything it carries, at any turn of what turns in it
        float drift = 0;     // how fast a dozing mover in it may carry it off
        float since = 0;     // game time it dozed off at
        bool candidate = false;  // far from play in this frame's doze check
        float outSince = -1;     // game time it was first found out of reach in a row of checks, or -1
        float filedAt = 0;       // the z it is filed at while dormant and not drifting
    };
    void WakeNear();
    void DozeFar();
    void Measure(Unit& u);
    bool FarNow(const Unit& u) const;
    // The unit a live spot was marked for, or null for a spot of no unit of this scene.
    const Unit* UnitOf(int unit) const;
    float Extent(const Unit& u) const;
    void Doze(std::uint32_t index);
    void Wake(std::uint32_t index);
    void File(std::uint32_t index);
    void Unfile(std::uint32_t index);
    void SetDormantMode(SceneObject& root, bool dormant);
    void ForgetUnits();
    std::vector<Unit> units_;
    std::vector<std::uint32_t> awakeUnits_;     // looked at after every LateUpdate
    std::vector<std::uint32_t> driftingUnits_;  // dormant and carried by a mover: looked at always
    // The other dormant ones, by the z of their centres (room for every unit is made with them,
    // so dozing off takes nothing from the heap), and the largest radius among them.
    struct Filed {
        float z;
        std::uint32_t index;
    };
    std::vector<Filed> filed_;
    float filedWidest_ = 0;
    std::vector<std::uint32_t> waking_;         // room for one check's wakes
    std::vector<std::uint32_t> dozing_;         // and for one check's candidates to doze off
    std::size_t dormantCount_ = 0, unitsWoken_ = 0;
    static DormancyHook dormancyHook_;
    static ReachMeasure reachMeasure_;

    // Every object, in order of making; a freed or parked one leaves a hole, closed once a
    // quarter of the list is holes (so freeing a few costs what they are, not what the scene is).
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::size_t objectHoles_ = 0;
    void AddObject(std::unique_ptr<SceneObject> obj);
    std::unique_ptr<SceneObject> TakeObject(SceneObject& obj);
    void CloseObjectHoles();
    std::vector<Transform*> roots_;
    MomentList lists_[kListCount];
    int running_ = 0;  // moments in progress: lists may grow but keep their places
    std::vector<Component*> pendingComponents_;  // destroyed components whose objects live on
    std::vector<SceneObject*> pendingObjects_;
    struct DestroyLists {  // room the end-of-frame flush reuses
        std::vector<Component*> comps;
        std::vector<SceneObject*> objs, order;
        std::vector<const Component*> deadComps;
        std::vector<const SceneObject*> deadObjs;
    };
    DestroyLists destroyLists_;
    std::vector<Transform*> walkStack_;  // children being walked by Awaken and PropagateActive
    bool flushing_ = false;
    std::vector<std::unique_ptr<detail::PooledInstance>> instances_;  // every instance kept track of
    std::vector<detail::PooledInstance*> waiting_;  // whole and ready, the last destroyed at the back
    struct SpareComponent {
        Component* at = nullptr;
        std::unique_ptr<Component> held;  // while it waits; empty while on an object
        FieldCopies fresh;                // its fields as new, put back each time it is taken
    };
    std::vector<std::unique_ptr<SpareComponent>> spares_;                 // made in all, of every type
    std::vector<std::pair<const std::type_info*, std::size_t>> sparesAsked_;  // by this level, per type
    bool reloadRequested_ = false;
    bool clearing_ = false;
    static Scene* active_;
};

// A fault in the game's data files: names the file, the JSON pointer of the spot, and what was expected.
class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string pointer, std::string what);
    std::string file, pointer, detail;
};

}  // namespace platform
