/*
 * Owns a scene's objects and takes their components through waking, per-frame moments and
 * destruction. An object is first created as building; FinishBuild then wakes its tree, and
 * enabling a component enters it in the moment lists that the Run methods walk by index.
 * Destroying only marks and queues: FlushDestroyed later runs OnDisable and OnDestroy, then frees
 * the memory or hands it to the pools and spares. Removal leaves null holes in the lists, so
 * stored indexes hold until a compaction rewrites them. Component moments go through Call, which
 * logs ordinary exceptions and lets a ContentError out.
 */
#include "platform/scene/Scene.h"

#include "platform/scene/ScenePool.h"

#include <algorithm>
#include <exception>
#include <unordered_set>

namespace platform {

Scene* Scene::active_ = nullptr;

// The base is built first, so it reads the three strings before the members move them away. File
// "a.json" with pointer "/type" gives "a.json at /type: ..."; an empty pointer leaves out the " at
// " part.
ContentError::ContentError(std::string f, std::string p, std::string what)
    : std::runtime_error(f + (p.empty() ? "" : " at " + p) + ": " + what),
      file(std::move(f)), pointer(std::move(p)), detail(std::move(what)) {}

Scene::Scene() = default;

// Clear spares roots kept on load, so the flags are dropped first and everything goes. With
// clearing_ set, Clear also drops the pools.
Scene::~Scene() {
    clearing_ = true;
    for (auto& o : objects_)
        if (o) o->keepOnLoad_ = false;
    Clear();
    // Done after Clear, so OnDisable and OnDestroy can still reach the scene through Active().
    // Another scene made active meanwhile is left in place.
    if (active_ == this) active_ = nullptr;
}

// Must be called from inside a catch block: it rethrows the exception in flight to sort it by
// type, and a bare throw with none in flight ends the program. ContentError is caught first
// because it is a std::exception too.
void Scene::ReportFailure(const Component* where, const char* moment) {
    try {
        throw;
    } catch (const ContentError&) {
        throw;  // bad data stops the program with its message
    } catch (const std::exception& e) {
        Log::Error(std::string(e.what()) + " [in " + moment + "]", where);
    } catch (...) {
        Log::Error(std::string("unknown failure [in ") + moment + "]", where);
    }
}

template <class F>
void Scene::Call(Component& c, const char* moment, F&& f) {
    try {
        f();
    } catch (...) {
        ReportFailure(&c, moment);
    }
}

// Clearing building_ is enough here, without FinishBuild: the only component is the Transform,
// already marked awoken, so no Awake is waiting to run.
SceneObject* Scene::CreateObject(std::string name, Transform* parent) {
    SceneObject* o = CreateForBuild(std::move(name), parent);
    o->building_ = false;
    return o;
}

SceneObject* Scene::CreateForBuild(std::string name, Transform* parent) {
    auto obj = std::make_unique<SceneObject>();
    SceneObject* raw = obj.get();
    raw->name = std::move(name);
    // raw stays valid after obj is moved into objects_, since only the owning pointer moves and
    // not the object.
    raw->scene_ = this;
    raw->building_ = true;
    auto t = std::make_unique<Transform>();
    t->owner_ = raw;
    t->ownerTransform_ = t.get();
    // Counts as awake from the start, so Awaken skips its Awake.
    t->awoken_ = true;
    t->moments_ = 0;  // a Transform has no per-frame moment: it stays out of the moment lists
    raw->transform_ = t.get();
    raw->components_.push_back(std::move(t));
    AddObject(std::move(obj));
    // An object's transform sits either in its parent's children or in roots_, not in both;
    // FreeObjects relies on this when it unlinks one.
    if (parent) {
        raw->transform_->parent_ = parent;
        parent->children_.push_back(raw->transform_);
    } else {
        roots_.push_back(raw->transform_);
    }
    SceneObject::LayoutChanged();
    return raw;
}

// sceneIndex_ is the object's place in objects_, which TakeObject uses to find it without a
// search. Places follow the order of making.
void Scene::AddObject(std::unique_ptr<SceneObject> obj) {
    obj->sceneIndex_ = objects_.size();
    objects_.push_back(std::move(obj));
}

std::unique_ptr<SceneObject> Scene::TakeObject(SceneObject& obj) {
    ++objectHoles_;
    return std::move(objects_[obj.sceneIndex_]);
}

// Waits until a quarter of the list is holes: with 100 entries, 24 holes stay (96 < 100) and 25
// are closed. Survivors keep their order, so sceneIndex_ still sorts by age.
void Scene::CloseObjectHoles() {
    if (objectHoles_ == 0 || objectHoles_ * 4 < objects_.size()) return;
    std::size_t kept = 0;
    for (std::unique_ptr<SceneObject>& p : objects_) {
        if (!p) continue;
        p->sceneIndex_ = kept;
        // Before the first hole an entry is moved onto itself, which unique_ptr allows.
        objects_[kept++] = std::move(p);
    }
    objects_.resize(kept);
    objectHoles_ = 0;
}

// Clears building_ in the whole tree before any moment runs, so an Awake finds no object of its
// tree still building. Under an inactive parent nothing wakes yet; PropagateActive does it when
// the object comes on.
void Scene::FinishBuild(SceneObject& root) {
    auto clear = [](auto& self, SceneObject& o) -> void {
        o.building_ = false;
        for (Transform* c : o.transform().children()) self(self, c->gameObject());
    };
    clear(clear, root);
    if (root.activeInHierarchy()) Awaken(root);
}

namespace {
// Visits a transform's children as they were when the visit began (moments may move them), in
// room the scene keeps: each level of a walk takes the stretch above the one it was called with.
template <class Visit>
void ForEachChildAsItWas(std::vector<Transform*>& stack, const Transform& parent, Visit&& visit) {
    // Positions are kept as indexes because a nested walk may grow the vector and move its
    // storage. With three children at 0 to 2, visiting the first one's two children uses 3 and 4,
    // then shrinks back to 3.
    const std::size_t from = stack.size();
    stack.insert(stack.end(), parent.children().begin(), parent.children().end());
    const std::size_t to = stack.size();
    // Shrinks the stack on an exception too, so a ContentError leaving a moment does not strand
    // entries in it.
    struct Pop {
        std::vector<Transform*>& stack;
        std::size_t from;
        ~Pop() { stack.resize(from); }
    } pop{stack, from};
    for (std::size_t i = from; i < to; ++i) visit(*stack[i]);
}
}  // namespace

// Can run again on the same tree: awoken_ keeps Awake to one call, while OnEnable comes with each
// activation because Disable resets enableCalled_.
void Scene::Awaken(SceneObject& obj) {
    if (!obj.activeSelf_ || obj.destroying_) return;
    // Goes by index and reads the size each time round, since a moment may add components and so
    // move the vector's storage.
    for (std::size_t i = 0; i < obj.components_.size(); ++i) {
        Component& c = *obj.components_[i];
        if (c.destroying_) continue;
        if (!c.awoken_) {
            // Set before the call, so an Awake that leads back here does not run twice.
            c.awoken_ = true;
            Call(c, "Awake", [&c] { c.Awake(); });
        }
        // Awake may have switched the object (or an ancestor) off.
        if (!obj.activeInHierarchy()) return;
        if (c.enabled_ && !c.enableCalled_ && !c.destroying_) Enable(c);
    }
    // A child that a moment has moved to another parent is passed over here.
    ForEachChildAsItWas(walkStack_, obj.transform(), [&](Transform& child) {
        if (child.parent() == &obj.transform()) Awaken(child.gameObject());
    });
}

// The conditions are tested after Awake, which may itself have disabled or destroyed the component
// or switched its object off.
void Scene::AwakeAndEnable(Component& c) {
    c.awoken_ = true;
    Call(c, "Awake", [&c] { c.Awake(); });
    if (c.enabled_ && !c.enableCalled_ && !c.destroying_ && c.gameObject().activeInHierarchy()) Enable(c);
}

// The flag and the listing come before OnEnable, so a component that switches itself off inside it
// is already seen as enabled and gets its OnDisable.
void Scene::Enable(Component& c) {
    c.enableCalled_ = true;
    List(c);
    Call(c, "OnEnable", [&c] { c.OnEnable(); });
}

// The component keeps its places in the moment lists; the Run methods skip it while enableCalled_
// is false, and on enabling again it runs in its old order.
void Scene::Disable(Component& c) {
    c.enableCalled_ = false;
    Call(c, "OnDisable", [&c] { c.OnDisable(); });
}

// Switching off goes only into children that are on themselves: the others were disabled when
// they, or something above them, went off. Switching on stops at the same objects, through the
// check at the top of Awaken.
void Scene::PropagateActive(SceneObject& obj, bool nowActive) {
    if (nowActive) {
        Awaken(obj);
        return;
    }
    for (auto& c : obj.components_)
        if (c->enableCalled_) Disable(*c);
    ForEachChildAsItWas(walkStack_, obj.transform(), [&](Transform& child) {
        if (child.gameObject().activeSelf_) PropagateActive(child.gameObject(), false);
    });
}

// slots_ records the component's index in each list it joins, so Unlist needs no search. One with
// only an Update, not yet started, joins the update and start lists.
void Scene::List(Component& c) {
    if (c.listed_) return;
    c.listed_ = true;
    auto add = [&](int list) {
        c.slots_[list] = static_cast<int>(lists_[list].items.size());
        lists_[list].items.push_back(&c);
    };
    if (c.moments_ & kFixedUpdateMoment) add(kFixedList);
    if (c.moments_ & kUpdateMoment) add(kUpdateList);
    if (c.moments_ & kLateUpdateMoment) add(kLateList);
    if (!c.started_) add(kStartList);
}

// Leaves a null instead of erasing, so the other components' slots and the index of a running pass
// stay right. A negative slot means the component is not in that list.
void Scene::Unlist(Component& c, int list) {
    int& slot = c.slots_[list];
    if (slot < 0) return;
    lists_[list].items[static_cast<std::size_t>(slot)] = nullptr;
    ++lists_[list].holes;
    slot = -1;
}

void Scene::Unlist(Component& c) {
    for (int list = 0; list < kListCount; ++list) Unlist(c, list);
}

// Does nothing while a pass is running, since moving entries would make the pass skip or repeat
// components.
void Scene::CloseHoles() {
    if (running_ > 0) return;
    for (int list = 0; list < kListCount; ++list) {
        MomentList& l = lists_[list];
        if (l.holes == 0 || l.holes * 4 < l.items.size()) continue;  // amortised: a quarter empty
        std::size_t kept = 0;
        for (Component* c : l.items) {
            if (!c) continue;
            // The slot must follow the entry: from A, null, B, the slot of B goes from 2 to 1.
            c->slots_[list] = static_cast<int>(kept);
            l.items[kept++] = c;
        }
        l.items.resize(kept);
        l.holes = 0;
    }
}

void Scene::AttachRoot(Transform& t) { roots_.push_back(&t); }
// Erasing keeps the other roots in order, which is the order Find searches in.
void Scene::DetachRoot(Transform& t) { std::erase(roots_, &t); }

// Only the top object is queued; FlushDestroyed gathers its children. A child destroyed before its
// parent in the same frame is queued as well, so the gathered list can hold it twice.
void Scene::Destroy(SceneObject& obj) {
    if (obj.destroying_) return;
    MarkDestroying(obj);
    pendingObjects_.push_back(&obj);
}

void Scene::Destroy(Component& c) {
    if (c.destroying_) return;
    if (dynamic_cast<Transform*>(&c)) {
        Log::Error("A Transform cannot be destroyed on its own; destroy its scene object", &c);
        return;
    }
    c.destroying_ = true;
    SceneObject::LayoutChanged();
    pendingComponents_.push_back(&c);
}

// Marking the components stops their Start and per-frame moments at once, while OnDisable and
// OnDestroy wait for the flush.
void Scene::MarkDestroying(SceneObject& obj) {
    SceneObject::LayoutChanged();
    obj.destroying_ = true;
    for (auto& c : obj.components_) c->destroying_ = true;
    for (Transform* child : obj.transform().children()) MarkDestroying(child->gameObject());
}

// Made a root first, because Clear looks at the flag on roots only and would destroy a kept child
// along with its parent.
void Scene::DontDestroyOnLoad(SceneObject& obj) {
    if (obj.transform().parent()) obj.transform().SetParent(nullptr, true);
    obj.keepOnLoad_ = true;
}

// Depth first, a parent before its children. An inactive object hides its whole branch, even from
// a search for a name below it.
SceneObject* Scene::Find(std::string_view name) const {
    auto search = [&](auto& self, Transform* t) -> SceneObject* {
        SceneObject& o = t->gameObject();
        if (!o.activeSelf_) return nullptr;
        if (o.name == name) return &o;
        for (Transform* c : t->children())
            if (SceneObject* f = self(self, c)) return f;
        return nullptr;
    };
    for (Transform* r : roots_)
        if (SceneObject* f = search(search, r)) return f;
    return nullptr;
}

namespace {
bool Runnable(const Component* c) { return c && c->enabled() && !c->isDestroying(); }
}  // namespace

void Scene::RunStarts() {
    // Start runs once, before a component's first FixedUpdate or Update; one enabled later
    // waits in the list.
    ++running_;
    // The count is fixed up front, so a component enabled by some Start waits for the next call.
    // Each entry is read again by index because the list may grow meanwhile.
    std::size_t n = lists_[kStartList].items.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = lists_[kStartList].items[i];
        if (!c || c->started_ || !c->enableCalled_ || c->destroying_) continue;
        c->started_ = true;
        // Leaves a hole that CloseHoles may close once running_ is back to zero.
        Unlist(*c, kStartList);
        Call(*c, "Start", [c] { c->Start(); });
    }
    --running_;
    CloseHoles();
}

// Skips whatever has not had its Start, so a component enabled in mid-frame gets no Update or
// LateUpdate before the next RunStarts. Holes left here wait for a later CloseHoles.
template <class F>
void Scene::RunMoment(int list, const char* moment, F&& f) {
    ++running_;
    std::size_t n = lists_[list].items.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = lists_[list].items[i];
        if (!c || !c->started_ || !c->enableCalled_ || !Runnable(c)) continue;
        // A dormant component either does nothing or gets Doze in place of its moment; one that is
        // awake, or of any other mode, runs as usual.
        switch (c->dormantMode_) {
            case Component::kDormantRests: break;
            case Component::kDormantDozes: Call(*c, moment, [c] { c->Doze(); }); break;
            default: Call(*c, moment, [&f, c] { f(*c); });
        }
    }
    --running_;
}

// Waking comes before the moments because RunMoment reads dormantMode_, so a unit woken now takes
// full part in this same step.
void Scene::RunFixedUpdate() {
    WakeNear();
    RunStarts();
    RunMoment(kFixedList, "FixedUpdate", [](Component& c) { c.FixedUpdate(); });
}

// Runs the starts again, as a frame may have had no fixed step, or a fixed step may have enabled
// something new.
void Scene::RunStartAndUpdate() {
    WakeNear();
    RunStarts();
    RunMoment(kUpdateList, "Update", [](Component& c) { c.Update(); });
}

void Scene::RunLateUpdate() {
    RunMoment(kLateList, "LateUpdate", [](Component& c) { c.LateUpdate(); });
    // Play has moved for the frame (the play area is set in LateUpdate): what it left far dozes off.
    DozeFar();
}

// OnDisable is owed only after an OnEnable, and OnDestroy only after an Awake; a component that
// was not woken goes silently.
void Scene::TearDown(Component& c) {
    if (c.enableCalled_) Disable(c);
    if (c.awoken_) Call(c, "OnDestroy", [&c] { c.OnDestroy(); });
}

namespace {
// The destroy lists are sorted pointer lists kept by the scene, so a flush allocates nothing
// once they have grown to the game's usual number of destroys in a frame.
template <class T>
void SortUnique(std::vector<T>& v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
}
// The vector must still be in the pointer order SortUnique gave it, or the binary search misses
// entries.
template <class T>
bool Holds(const std::vector<T>& sorted, T x) {
    return std::binary_search(sorted.begin(), sorted.end(), x);
}
}  // namespace

void Scene::FlushDestroyed() {
    // An OnDestroy that flushes again leaves its destroys to the loop below.
    if (flushing_) return;
    flushing_ = true;
    // Clears the flag on an exception too; otherwise a ContentError from a moment would block
    // every later flush.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{flushing_};
    DestroyLists& l = destroyLists_;
    // OnDestroy may destroy more; keep going until nothing is pending.
    while (!pendingComponents_.empty() || !pendingObjects_.empty()) {
        l.comps.clear();
        // Swapping leaves the pending list empty but with room, so destroys asked for by the
        // moments below go to the next round and do not change a list being walked.
        l.comps.swap(pendingComponents_);
        l.objs.clear();
        l.objs.swap(pendingObjects_);

        l.deadComps.clear();
        for (Component* c : l.comps) {
            SceneObject& owner = c->gameObject();
            if (owner.destroying_) continue;  // goes with its object below
            TearDown(*c);
            l.deadComps.push_back(c);
        }
        // Disable and destroy moments for whole subtrees, children after their parents.
        l.order.clear();
        auto collect = [&](auto& self, SceneObject& o) -> void {
            l.order.push_back(&o);
            for (Transform* ch : o.transform().children()) self(self, ch->gameObject());
        };
        for (SceneObject* o : l.objs) collect(collect, *o);
        // Every object in the batch gets its OnDisable before any gets its OnDestroy.
        for (SceneObject* o : l.order)
            for (auto& c : o->components_)
                if (c->enableCalled_) Disable(*c);
        for (SceneObject* o : l.order)
            for (auto& c : o->components_)
                if (c->awoken_) Call(*c, "OnDestroy", [cp = c.get()] { cp->OnDestroy(); });

        FreeComponents(l.deadComps);
        FreeObjects(l.objs, l.order);
    }
}

// Frees components whose objects live on. They are taken off the lists first, since CloseHoles
// writes to each listed component and must not meet a freed one.
void Scene::FreeComponents(std::vector<const Component*>& dead) {
    SceneObject::LayoutChanged();
    if (dead.empty()) return;
    for (const Component* c : dead) Unlist(const_cast<Component&>(*c));
    CloseHoles();
    for (const Component* c : dead) {
        SceneObject& owner = c->gameObject();
        if (owner.pooled_) {
            // Kept for the object's next life: gone for everyone now, as a freed one would be.
            Component& husk = const_cast<Component&>(*c);
            husk.awoken_ = false;  // its OnDestroy has run
            husk.Renew();
            continue;
        }
        // The result of KeepSpare is ignored: either it has moved the component out, or the erase
        // frees it. The entry goes in both cases.
        std::erase_if(owner.components_, [&](std::unique_ptr<Component>& p) { return p.get() == c && (KeepSpare(p), true); });
    }
}

// tops are the objects destroyed directly and all is their whole subtrees, possibly with repeats;
// dead holds each object once, so none is taken out of the scene twice.
void Scene::FreeObjects(const std::vector<SceneObject*>& tops, const std::vector<SceneObject*>& all) {
    if (all.empty()) return;
    SceneObject::LayoutChanged();
    std::vector<const SceneObject*>& dead = destroyLists_.deadObjs;
    dead.assign(all.begin(), all.end());
    SortUnique(dead);
    for (const SceneObject* o : all)
        for (auto& c : o->components_) {
            Unlist(*c);
            c->dormantMode_ = Component::kAwake;  // a pooled object comes back awake
        }
    for (SceneObject* o : all) o->dormantUnit_ = -1;
    CloseHoles();
    for (SceneObject* o : tops) {
        Transform& t = o->transform();
        if (Transform* p = t.parent()) {
            // A link is cut only from a surviving parent. When the parent dies too, its list of
            // children is left as it is.
            if (!Holds(dead, static_cast<const SceneObject*>(&p->gameObject()))) std::erase(p->children_, &t);
        } else {
            DetachRoot(t);
        }
    }
    // Components from the reserved room go back to it; objects of a recycled instance wait for
    // their next spawn instead of being freed.
    if (!spares_.empty())
        for (SceneObject* o : all)
            if (!o->pooled_) std::erase_if(o->components_, [&](std::unique_ptr<Component>& c) { return KeepSpare(c); });
    // Freed in the order they were made, as ever.
    std::sort(dead.begin(), dead.end(), [](const SceneObject* a, const SceneObject* b) { return a->sceneIndex_ < b->sceneIndex_; });
    // dead is now in order of age, so Holds no longer works on it. TakeObject leaves holes, which
    // keeps each sceneIndex_ right until CloseObjectHoles; an object not pooled is freed as p goes
    // out of scope.
    for (const SceneObject* o : dead) {
        std::unique_ptr<SceneObject> p = TakeObject(const_cast<SceneObject&>(*o));
        if (p->pooled_) Retire(std::move(p));
    }
    CloseObjectHoles();
    SceneObject::LayoutChanged();
}

// Counts high, as holes in objects_ count too. With 100 entries and two waiting instances of 3
// objects with 2 components each, objects comes to 106, components grows by 12 and renewed by 6 *
// (1 + 2) = 18.
void Scene::ReserveDestroys() {
    std::size_t components = 0;
    for (const auto& o : objects_)
        if (o) components += o->components_.size();
    std::size_t objects = objects_.size();
    // Instances waiting in the pools come to life and go like the rest; each time they go,
    // every object and component of theirs takes a fresh handle control.
    std::size_t renewed = spares_.size();
    for (const auto& instance : instances_)
        for (const detail::PoolSlot& slot : instance->slots) {
            renewed += 1 + slot.components.size();
            // An object now in the scene was already counted through objects_, so its slot adds
            // only to renewed.
            if (!slot.held) continue;
            ++objects;
            components += slot.components.size();
        }
    objects_.reserve(objects);
    roots_.reserve(objects);
    for (MomentList& list : lists_) list.items.reserve(components);
    Object::ReserveControls(renewed);
    pendingObjects_.reserve(objects);
    pendingComponents_.reserve(components);
    destroyLists_.objs.reserve(objects);
    destroyLists_.order.reserve(objects);
    destroyLists_.deadObjs.reserve(objects);
    destroyLists_.comps.reserve(components);
    destroyLists_.deadComps.reserve(components);
}

void Scene::FreeNow(SceneObject& root) {
    std::vector<SceneObject*> order;
    auto collect = [&](auto& self, SceneObject& o) -> void {
        o.destroying_ = true;
        order.push_back(&o);
        for (Transform* ch : o.transform().children()) self(self, ch->gameObject());
    };
    collect(collect, root);
    // Taken off the queue, or the next flush would reach objects already freed.
    std::erase_if(pendingObjects_, [&](SceneObject* p) { return std::find(order.begin(), order.end(), p) != order.end(); });
    FreeObjects({&root}, order);
}

// Asks add up and only the shortfall is made: 3 and then 2 makes 3 and then 2 more. After Clear
// resets the asks, asking for 5 finds those 5 and makes none. A negative count adds nothing.
void Scene::ReserveComponents(const std::type_info& type, int count, std::unique_ptr<Component> (*make)()) {
    auto asked = std::find_if(sparesAsked_.begin(), sparesAsked_.end(), [&](const auto& a) { return *a.first == type; });
    if (asked == sparesAsked_.end()) asked = sparesAsked_.insert(sparesAsked_.end(), {&type, 0});
    asked->second += static_cast<std::size_t>(std::max(count, 0));
    std::size_t made = 0;
    // Spares out on objects count too, since at stays set after held is handed over.
    for (const auto& s : spares_) made += typeid(*s->at) == type;
    for (; made < asked->second; ++made) {
        auto spare = std::make_unique<SpareComponent>();
        spare->held = make();
        spare->at = spare->held.get();
        CopyComponentFields(*spare->at, spare->fresh);
        spares_.push_back(std::move(spare));
    }
}

// Matches the exact type, not a derived one. The scene's own flags and slots are reset by hand,
// then the fields go back to the copy taken when the spare was made.
std::unique_ptr<Component> Scene::TakeSpareComponent(const std::type_info& type) {
    for (auto& s : spares_) {
        if (!s->held || typeid(*s->at) != type) continue;
        Component& c = *s->at;
        c.owner_ = nullptr;
        c.ownerTransform_ = nullptr;
        c.enabled_ = true;
        c.awoken_ = c.enableCalled_ = c.started_ = c.destroying_ = c.listed_ = false;
        c.dormantMode_ = Component::kAwake;
        std::fill(std::begin(c.slots_), std::end(c.slots_), -1);
        RestoreFields(s->fresh);
        c.ResetForReuse();
        return std::move(s->held);
    }
    return nullptr;
}

// Knows a spare by its address. Both callers have already taken the component off the moment
// lists; on false, c still owns it.
bool Scene::KeepSpare(std::unique_ptr<Component>& c) {
    for (auto& s : spares_) {
        if (s->at != c.get() || s->held) continue;
        c->Renew();  // gone for everyone who knew it, as a freed one would be
        c->owner_ = nullptr;
        c->ownerTransform_ = nullptr;
        s->held = std::move(c);
        return true;
    }
    return false;
}

void Scene::Clear() {
    SceneObject::LayoutChanged();
    sparesAsked_.clear();  // the next level asks again; what was made stays
    std::vector<Transform*> roots = roots_;
    for (Transform* r : roots)
        if (!r->gameObject().keepOnLoad_) Destroy(r->gameObject());
    // Run at once, not at the end of the frame, so the destroyed roots are gone before the units
    // are forgotten.
    FlushDestroyed();
    ForgetUnits();
    // Comes after the flush, which may still retire objects into the pools.
    if (clearing_) DropPools();  // the scene itself goes
}

}  // namespace platform
