#pragma once
// A piece of behaviour owned by one scene object. The engine calls its moments in the frame
// order of the Application: Awake when created, OnEnable/OnDisable as it becomes (in)active,
// Start before its first Update, FixedUpdate every physics step, Update and LateUpdate every
// frame, contact moments after the physics step, OnDestroy when the end-of-frame flush frees it.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/scene/Object.h"

namespace platform {

class Scene;
class SceneObject;
class Transform;
class Collider;
struct Collision;

// The per-frame moments a component class overrides: the scene calls each moment only on the
// components whose class has it.
enum Moment : std::uint8_t { kFixedUpdateMoment = 1, kUpdateMoment = 2, kLateUpdateMoment = 4, kEveryMoment = 7 };

class Component;
template <class T>
constexpr std::uint8_t MomentsOf();
// Records which moments T overrides on a component of class T (creators call this; a component
// made any other way runs every moment).
template <class T>
T* WithMoments(T* c);

class Component : public Object {
public:
    SceneObject& gameObject() const { return *owner_; }
    // Added to an object yet (a component is made first, then handed to its object).
    bool attached() const { return owner_ != nullptr; }
    // Read everywhere, many times a frame: kept beside the owner (an object's transform is
    // made with it and never changes).
    Transform& transform() const { return *ownerTransform_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool value);
    // Enabled, on an object active in the hierarchy, and not being destroyed.
    bool isActiveAndEnabled() const;
    bool isDestroying() const { return destroying_; }

    // Lookups on the owning object (see SceneObject for their rules).
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // The registered type name, for messages ("Text", "GameController").
    virtual const char* TypeName() const;
    std::string LogName() const override;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

    // Called once its object has been built for a level (a scene file or an instantiated
    // template, once the tree is awake) or for a pool (Prefab::Prewarm, no moment run): fills
    // the pools of what it spawns in play, so the first of those spawns takes nothing from the heap.
    virtual void WarmPools(Scene&) {}

    // Recycling (templates spawned from a pool, Prefab::Spawn): a type that can be reused says
    // so. The pool copies every field the type registers once its template has filled them in
    // (before the first Awake) and writes them back when its object comes out again (before
    // the new Awake); ResetForReuse then drops whatever else it holds at run time (handles,
    // caches, counters). Objects with a component that cannot be reused, or whose own type is
    // not registered, are freed and built afresh each time.
    virtual bool Recyclable() const { return false; }
    virtual void ResetForReuse() {}

    // What the physics world syncs this component as: the physics world's walks over moved
    // objects test this byte instead of a type search at every component.
    enum class PhysicsRole : std::uint8_t { None, Collider, Body };
    PhysicsRole physicsRole() const { return physicsRole_; }

    // While the part of the level it belongs to lies dormant (Scene::AddDormantUnits: far from
    // play and from everything the physics moves), a class's moments either run as ever (the
    // default: the scene knows nothing of what they do), rest (skipped: they act only on what
    // waits with them, a body that is not simulated meanwhile), or doze: Doze is called in place
    // of each of its moments, the least that keeps it where it belongs by the time it wakes.
    enum class Dormancy : std::uint8_t { Runs, Rests, Dozes };
    virtual Dormancy dormancy() const { return Dormancy::Runs; }
    virtual void Doze() {}
    // How fast a dozing component may carry its object away (world units per second of game
    // time), so the scene knows how far its part of the level can have gone.
    virtual float dormantDrift() const { return 0; }
    // How far from its object its moments reach out (a magnet's pull): its part of the level
    // dozes off only while nothing moving is within that.
    virtual float dormantReach() const { return 0; }
    // Its part of the level lies dormant now.
    bool dormant() const { return dormantMode_ != kAwake; }

protected:
    PhysicsRole physicsRole_ = PhysicsRole::None;  // set by the collider and body classes

private:
    friend class SceneObject;
    friend class Scene;
    template <class T>
    friend T* WithMoments(T* c);
    SceneObject* owner_ = nullptr;
    Transform* ownerTransform_ = nullptr;  // owner_'s transform, set with it
    std::uint8_t moments_ = kEveryMoment;
    int slots_[4] = {-1, -1, -1, -1};  // its places in the scene's moment lists and unstarted list
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool started_ = false;
    bool destroying_ = false;
    bool listed_ = false;        // in the scene's update list
    // kAwake, or what its moments do while its part of the level lies dormant.
    static constexpr std::uint8_t kAwake = 0, kDormantRuns = 1, kDormantRests = 2, kDormantDozes = 3;
    std::uint8_t dormantMode_ = kAwake;
};

template <class T>
constexpr std::uint8_t MomentsOf() {
    // A moment still named as Component's own (public) one is not overridden; one redeclared
    // out of reach is.
    using Base = void (Component::*)();
    std::uint8_t m = 0;
    if constexpr (requires { &T::FixedUpdate; }) {
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Base>) m |= kFixedUpdateMoment;
    } else {
        m |= kFixedUpdateMoment;
    }
    if constexpr (requires { &T::Update; }) {
        if constexpr (!std::is_same_v<decltype(&T::Update), Base>) m |= kUpdateMoment;
    } else {
        m |= kUpdateMoment;
    }
    if constexpr (requires { &T::LateUpdate; }) {
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Base>) m |= kLateUpdateMoment;
    } else {
        m |= kLateUpdateMoment;
    }
    return m;
}

template <class T>
T* WithMoments(T* c) {
    c->moments_ = MomentsOf<T>();
    return c;
}

}  // namespace platform
