#pragma once
// A named thing in the scene: tag, layer, activation, a Transform and an ordered list of components.
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentCast.h"
#include "platform/scene/Transform.h"

namespace platform {

class Scene;
namespace detail {
struct PooledInstance;
}

class SceneObject : public Object {
public:
    std::string tag = "Untagged";
    int layer = 0;  // 0..31

    Transform& transform() const { return *transform_; }
    Scene& scene() const { return *scene_; }

    bool activeSelf() const { return activeSelf_; }
    // Active and every ancestor active.
    bool activeInHierarchy() const;
    // Runs OnEnable/OnDisable (and a first Awake) on the components whose activity changes.
    void SetActive(bool value);
    bool CompareTag(std::string_view t) const { return tag == t; }
    bool isDestroying() const { return destroying_; }

    // Adds a component; on an object already built and active it is created and enabled at once.
    // A component made with no arguments comes from the scene's reserved room when it has one.
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        if constexpr (sizeof...(A) == 0)
            if (std::unique_ptr<Component> spare = TakeSpare(typeid(T))) return static_cast<T*>(AddComponent(std::move(spare)));
        return static_cast<T*>(AddComponent(std::unique_ptr<Component>(WithMoments(new T(std::forward<A>(args)...)))));
    }
    Component* AddComponent(std::unique_ptr<Component> c);

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Whether a collider or a body was ever added here: the physics world looks through the
    // components of these only as it walks what moved.
    bool mayHavePhysics() const { return mayHavePhysics_; }
    // Room for `count` more components (one that is given a body in play, say).
    void ReserveComponentRoom(std::size_t count) { components_.reserve(components_.size() + count); }

    // First component of type T on this object (the Transform counts), or nullptr.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && !c->isDestroying()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && !c->isDestroying()) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        return FindInChildren<T>(includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // Calls f(T*) for each of what GetComponentsInChildren<T> returns, in the same order, without
    // building the list (for searches that run every frame); f must not change the tree.
    template <class T, class F>
    void ForEachInChildren(F&& f, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        VisitBelow<T>(f, includeInactive);
    }
    // This object, then its ancestors upwards.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = transform_; t; t = t->parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }

    // The scene's dormant unit this object is in (Scene::AddDormantUnits), or -1.
    int dormantUnit() const;

    // Grows whenever what a walk below any object meets may have changed: an object made,
    // re-parented, switched on or off, marked for destroying, freed or taken from a pool, a
    // component added, marked or removed. A list of what lies below an object, made at one
    // value, still holds while it stays (what the listed components say of themselves, such as
    // being enabled, is theirs to read).
    static unsigned long LayoutEpoch() { return layoutEpoch_; }

private:
    friend class Scene;
    friend class Component;
    std::unique_ptr<Component> TakeSpare(const std::type_info& type) const;
    friend class Transform;
    static void LayoutChanged() { ++layoutEpoch_; }
    static inline unsigned long layoutEpoch_ = 1;
    // Below the first object the ancestors are known to be active: only each object's own
    // switch is read on the way down.
    template <class T>
    T* FindInChildren(bool includeInactive) const {
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_->children()) {
            const SceneObject& o = child->gameObject();
            if (!includeInactive && !o.activeSelf_) continue;
            if (T* t = o.FindInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        CollectBelow(out, includeInactive);
    }
    template <class T>
    void CollectBelow(std::vector<T*>& out, bool includeInactive) const {
        for (const auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && !c->isDestroying()) out.push_back(t);
        for (Transform* child : transform_->children()) {
            const SceneObject& o = child->gameObject();
            if (includeInactive || o.activeSelf_) o.CollectBelow(out, includeInactive);
        }
    }

    template <class T, class F>
    void VisitBelow(F& f, bool includeInactive) const {
        for (const auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && !c->isDestroying()) f(t);
        for (Transform* child : transform_->children()) {
            const SceneObject& o = child->gameObject();
            if (includeInactive || o.activeSelf_) o.VisitBelow<T>(f, includeInactive);
        }
    }

    Scene* scene_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool mayHavePhysics_ = false;
    bool building_ = false;   // being instantiated: moments wait until the whole tree is built
    bool destroying_ = false;
    int dormantUnit_ = -1;  // on the root of one of the scene's dormant units: its index
    std::size_t sceneIndex_ = 0;  // its place in the scene's list of objects
    bool keepOnLoad_ = false;
    detail::PooledInstance* pooled_ = nullptr;  // spawned from a pool: the instance it belongs to
    int poolSlot_ = -1;
};

template <class T> T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool inc) const { return owner_->GetComponentInChildren<T>(inc); }
template <class T> T* Component::GetComponentInParent() const { return owner_->GetComponentInParent<T>(); }

}  // namespace platform
