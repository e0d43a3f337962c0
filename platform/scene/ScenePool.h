#pragma once
// Internal to the scene: what it keeps of an instance of a template spawned from a pool, so the
// instance can come back as a fresh one once all of it has been destroyed.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Registry.h"

namespace platform {
class Component;
class SceneObject;
struct TemplateData;
}  // namespace platform

namespace platform::detail {

// One object of the instance, as the template built it (taken before its first Awake).
struct PoolSlot {
    SceneObject* object = nullptr;
    int parent = -1;  // slot of its parent in the template; -1: the instance's root
    std::string name, tag;
    int layer = 0;
    bool active = true;
    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localScale;
    std::vector<Component*> components;  // what it was built with, Transform first
    std::vector<char> enabled;           // and whether each was switched on
    std::vector<FieldCopies> fields;     // and its registered fields (none for the Transform)
    std::unique_ptr<SceneObject> held;   // the object while it waits in the pool
};

struct PooledInstance {
    std::shared_ptr<const TemplateData> from;  // held: no other template takes its address
    std::vector<PoolSlot> slots;  // depth first, as built: a parent before its children
    std::size_t retired = 0;      // objects destroyed and waiting
    bool spoiled = false;         // some object lost or gained a component: freed, not reused
};

}  // namespace platform::detail
