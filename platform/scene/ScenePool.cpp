// Recycling of template instances: kept track of when built, retired when destroyed whole,
// put back as built when spawned again.
#include <algorithm>

#include "platform/scene/Prefab.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/ScenePool.h"

namespace platform {

// Records the tree depth first, so slot 0 is the root and a parent's slot precedes its children's:
// a root with children A and B, where A has a child C, gives parents -1, 0, 1, 0 for root, A, C,
// B. Returns false, with the objects unmarked, if any component cannot be reused.
bool Scene::KeepForReuse(SceneObject& root, std::shared_ptr<const TemplateData> from) {
    auto instance = std::make_unique<detail::PooledInstance>();
    instance->from = std::move(from);
    bool reusable = true;
    auto take = [&](auto& self, SceneObject& o, int parent) -> void {
        detail::PoolSlot slot;
        slot.object = &o;
        slot.parent = parent;
        slot.name = o.name;
        slot.tag = o.tag;
        slot.layer = o.layer;
        slot.active = o.activeSelf_;
        const Transform& t = o.transform();
        slot.localPosition = t.localPosition();
        slot.localRotation = t.localRotation();
        slot.localScale = t.localScale();
        for (auto& c : o.components_) {
            // The Transform is exempt: its state is kept in the slot's own local values, not as
            // copied fields.
            if (c.get() != o.transform_ && (!c->Recyclable() || !Registry::Global().ExactTypeOf(*c))) reusable = false;
            slot.components.push_back(c.get());
            slot.enabled.push_back(c->enabled_);
        }
        const int self_index = static_cast<int>(instance->slots.size());
        instance->slots.push_back(std::move(slot));
        for (Transform* child : t.children()) self(self, child->gameObject(), self_index);
    };
    take(take, root, -1);
    if (!reusable) return false;
    // Objects are marked only after the whole tree has passed. The instance is on the heap, so the
    // pointers given out here survive the move into instances_.
    for (std::size_t i = 0; i < instance->slots.size(); ++i) {
        detail::PoolSlot& slot = instance->slots[i];
        slot.object->pooled_ = instance.get();
        slot.object->poolSlot_ = static_cast<int>(i);
        slot.fields.resize(slot.components.size());
        for (std::size_t k = 0; k < slot.components.size(); ++k)
            if (slot.components[k] != slot.object->transform_) CopyComponentFields(*slot.components[k], slot.fields[k]);
    }
    instances_.push_back(std::move(instance));
    return true;
}

// Takes a whole pooled instance out of the scene at once, without going through Retire; the root
// must belong to one. Links inside the tree may stay, as TakeFromPool rebuilds them.
void Scene::Park(SceneObject& root) {
    detail::PooledInstance& instance = *root.pooled_;
    DetachRoot(root.transform());
    for (detail::PoolSlot& slot : instance.slots) {
        slot.held = TakeObject(*slot.object);
    }
    CloseObjectHoles();
    waiting_.push_back(&instance);
}

int Scene::pooledCount(const TemplateData& from) const {
    // Templates are matched by address; the shared pointer in each instance keeps that address
    // from being reused by another template.
    return static_cast<int>(std::count_if(waiting_.begin(), waiting_.end(), [&](const auto* p) { return p->from.get() == &from; }));
}

// Takes back one object at a time; the instance waits for reuse only once its last object has
// arrived.
void Scene::Retire(std::unique_ptr<SceneObject> obj) {
    detail::PooledInstance& instance = *obj->pooled_;
    detail::PoolSlot& slot = instance.slots[static_cast<std::size_t>(obj->poolSlot_)];
    SceneObject::LayoutChanged();
    // Components added in play go (their OnDestroy has run); those destroyed on their own were
    // kept for this (Scene::FreeComponents).
    std::erase_if(obj->components_, [&](std::unique_ptr<Component>& c) {
        if (std::find(slot.components.begin(), slot.components.end(), c.get()) != slot.components.end()) return false;
        KeepSpare(c);  // one from the reserved room goes back to it
        return true;
    });
    // TakeFromPool pairs components with saved fields by position, so a missing or reordered
    // component rules out reuse of the whole instance.
    if (obj->components_.size() != slot.components.size() ||
        !std::equal(slot.components.begin(), slot.components.end(), obj->components_.begin(),
                    [](const Component* a, const std::unique_ptr<Component>& b) { return a == b.get(); }))
        instance.spoiled = true;
    // From here on it is gone for everyone who knew it, as a freed object would be.
    obj->Renew();
    for (auto& c : obj->components_) c->Renew();
    slot.held = std::move(obj);
    // With three slots, the first two calls return here and the third goes on.
    if (++instance.retired < instance.slots.size()) return;
    if (instance.spoiled) {
        // This frees the instance with all the objects it holds, so neither instance nor slot may
        // be touched afterwards.
        std::erase_if(instances_, [&](const auto& p) { return p.get() == &instance; });
        return;
    }
    instance.retired = 0;
    waiting_.push_back(&instance);
}

SceneObject* Scene::TakeFromPool(const TemplateData& from, Transform* parent) {
    // Searches from the back, so the instance that was put away last is reused first.
    auto it = std::find_if(waiting_.rbegin(), waiting_.rend(), [&](const detail::PooledInstance* p) { return p->from.get() == &from; });
    if (it == waiting_.rend()) return nullptr;
    detail::PooledInstance& instance = **it;
    // A reverse iterator's base is one element further on, hence the step: for the last of three,
    // base() is end() and next(it).base() is that last element.
    waiting_.erase(std::next(it).base());
    SceneObject::LayoutChanged();

    for (detail::PoolSlot& slot : instance.slots) {
        SceneObject& o = *slot.object;
        // The slot gives up ownership here; an empty held is how DropPools later recognises an
        // object that is out in the scene.
        AddObject(std::move(slot.held));
        o.name = slot.name;
        o.tag = slot.tag;
        o.layer = slot.layer;
        o.activeSelf_ = slot.active;
        o.destroying_ = false;
        // Still set on return, so SetActive and AddComponent run no moments until it is cleared.
        o.building_ = true;
        o.keepOnLoad_ = false;
        Transform& t = *o.transform_;
        t.parent_ = nullptr;
        // Old links are cleared in all objects before the next loop appends any, or children from
        // the previous use would remain in the list.
        t.children_.clear();
        for (std::size_t k = 0; k < o.components_.size(); ++k) {
            Component& c = *o.components_[k];
            c.enabled_ = slot.enabled[k] != 0;
            c.awoken_ = &c == o.transform_;  // a Transform has no Awake of its own
            c.enableCalled_ = false;
            c.started_ = false;
            c.destroying_ = false;
            c.listed_ = false;
            if (&c == o.transform_) continue;
            // Saved fields go back first, so ResetForReuse runs on the values as built.
            RestoreFields(slot.fields[k]);
            c.ResetForReuse();
        }
    }
    // The hierarchy as built: each child after its earlier siblings.
    for (detail::PoolSlot& slot : instance.slots) {
        Transform& t = *slot.object->transform_;
        Transform* up = slot.parent >= 0 ? instance.slots[static_cast<std::size_t>(slot.parent)].object->transform_ : parent;
        t.parent_ = up;
        if (up)
            up->children_.push_back(&t);
        else
            roots_.push_back(&t);
        t.setLocalPosition(slot.localPosition);
        t.setLocalRotation(slot.localRotation);
        t.setLocalScale(slot.localScale);
        t.MarkMoved();
    }
    SceneObject::LayoutChanged();
    return instance.slots.front().object;
}

std::size_t Scene::pooledCount() const { return waiting_.size(); }

// Only when the scene goes: a reload keeps the pools (see pooledCount).
void Scene::DropPools() {
    // These are plain pointers into instances_, so they go before their owners do.
    waiting_.clear();
    // Objects of an instance still in the scene (kept on load) live on as plain objects.
    for (auto& instance : instances_)
        for (detail::PoolSlot& slot : instance->slots)
            if (!slot.held) {
                // The object outlives its instance, and this pointer would otherwise dangle.
                slot.object->pooled_ = nullptr;
                slot.object->poolSlot_ = -1;
            }
    instances_.clear();
}

}  // namespace platform
