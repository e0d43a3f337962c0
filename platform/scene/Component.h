#pragma once
// A piece of behaviour owned by one scene object. The engine calls its moments in the frame
// order of the Application: Awake when created, OnEnable/OnDisable as it becomes (in)active,
// Start before its first Update, FixedUpdate every physics step, Update and LateUpdate every
// frame, contact moments after the physics step, OnDestroy when the end-of-frame flush frees it.
#include <string>
#include <vector>

#include "platform/scene/Object.h"

namespace platform {

class SceneObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
public:
    SceneObject& gameObject() const { return *owner_; }
    // Added to an object yet (a component is made first, then handed to its object).
    bool attached() const { return owner_ != nullptr; }
    Transform& transform() const;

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

    // Recycling (templates spawned from a pool, Prefab::Spawn): a type that can be reused says
    // so, keeps what a fresh one has once its template has filled it in (SaveFresh, before its
    // first Awake) and puts all of it back when its object comes out of the pool again
    // (RestoreFresh, before the new Awake): every field, and whatever it holds at run time.
    // Objects with a component that cannot be reused are freed and built afresh each time.
    virtual bool Recyclable() const { return false; }
    virtual void SaveFresh() {}
    virtual void RestoreFresh() {}

private:
    friend class SceneObject;
    friend class Scene;
    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool started_ = false;
    bool destroying_ = false;
    bool listed_ = false;        // in the scene's update list
};

}  // namespace platform
