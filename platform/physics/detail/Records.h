#pragma once
// Internal: what the physics world keeps for each registered component next to its Bullet objects.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace platform::detail {

struct BodyRecord;
struct ColliderRecord;
class World;

// User index of a shape taken out of a compound that Bullet may still see until the rebuild.
constexpr int kRetiredShape = 0x7e7e;

// The user pointer of every collision object in the world: what filtering needs to know.
struct ObjectTag {
    BodyRecord* body = nullptr;   // the body it moves with; null: static
    std::uint64_t id = 0;         // its record's id: orders the solver's contacts
    bool trigger = false;
    std::uint32_t layerBits = 0;    // layers of the colliders it stands for
    std::uint32_t collideMask = 0;  // layers those colliders collide with
};

// A collider's authored values, compared every step to find changes.
struct ColliderValues {
    ShapeDesc desc;
    Vector3 center;
    bool trigger = false;
    float friction = 0, bounciness = 0;
    int layer = 0;
    bool operator==(const ColliderValues&) const = default;
};

enum class Placement {
    None,   // not in the world yet (or between owners)
    Child,  // a solid part of its owner's shape
    Own,    // its own collision object: a static collider, or a trigger (static or riding a body)
};

struct ColliderRecord {
    World* world = nullptr;
    Ref<Collider> ref;
    std::uint64_t id = 0;  // registration order; orders contact pairs and query results
    Placement placement = Placement::None;
    BodyRecord* owner = nullptr;
    ColliderValues values;
    unsigned long stamp = 0;
    unsigned long filterEpoch = 0;
    bool synced = false;
    bool due = false;         // in the world's due list: its pose or owner may have changed
    bool ownerStale = false;  // a body joined or left above it
    unsigned long hierarchyEpoch = 0;  // Transform::HierarchyEpoch when its owner was looked up
    ShapeDesc builtDesc;          // what the shape was made for
    btVector3 sizedFor{0, 0, 0};  // its scaled dimensions
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // Own placement
    ObjectTag tag;                               // of `object`
    bool onBodyObject = false;  // Child on the body's own object with no offset: the body's direct shape
    int childIndex = -1;        // Child in a compound: its index
    btTransform local = btTransform::getIdentity();  // Child: pose relative to the body
    int contacts = 0;           // touching pairs it is part of
    bool dormant = false;       // its part of the level lies dormant (World::SetDormant)
    bool outOfLoops = false;    // in the world's dormant list: the step's loops pass it by
};

struct BodyRecord {
    World* world = nullptr;
    Ref<Rigidbody> ref;
    std::uint64_t id = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;  // unless the body is one direct collider
    std::vector<ColliderRecord*> solids;        // its solid colliders, in registration order
    std::vector<std::unique_ptr<btCollisionShape>> retired;  // freed at the next rebuild
    ObjectTag tag;
    bool kinematic = false;
    bool shapeDirty = true;   // the set of solids changed, or a solid's shape was replaced
    bool massDirty = true;    // sizes or mass changed: bounds and inertia
    bool tagDirty = true;     // layers or surface values of the solids changed
    unsigned long stamp = 0;  // Transform stamp after our last write or teleport
    // The Transform stamp the step's write-back left, every collider below then posed in Bullet
    // as the transform stands (0: none since the last sync). While the stamp holds, the write-
    // back's move needs no sync but its riding triggers'.
    unsigned long writtenStamp = 0;
    // Whether everything physical below the body is its own and placed (solids and riding
    // triggers, no other body), worked out for the world's layout and hierarchy epochs named.
    bool plain = false;
    unsigned long plainLayout = 0, plainHierarchy = 0;
    std::vector<ColliderRecord*> riders;  // its riding triggers, when plain
    bool due = false;         // in the world's due list: moved, new, or a dirty flag was raised
    bool boundsDue = false;   // in the world's list of bodies whose broadphase bounds may lag
    float dampingDt = -1;     // step length the damping was worked out for
    bool wasActive = true;
    btVector3 preStepVelocity{0, 0, 0};
    btVector3 spotCenter{0, 0, 0};  // the middle of its bounds after the last step (live spots)
    bool spotKnown = false;
    std::vector<const BodyRecord*> joined;  // bodies it must not collide with (spring joints)
    bool dormant = false;     // see ColliderRecord
    bool outOfLoops = false;  // in the dormant list, and out of the simulation
};

inline ObjectTag* TagOf(const btCollisionObject* o) { return o ? static_cast<ObjectTag*>(o->getUserPointer()) : nullptr; }
inline ColliderRecord* RecordOf(const btCollisionShape* s) {
    return s ? static_cast<ColliderRecord*>(s->getUserPointer()) : nullptr;
}
// The collider a contact or ray touched: `index` names the child of a compound shape.
inline ColliderRecord* ColliderAt(const btCollisionObject* o, int index) {
    const btCollisionShape* s = o->getCollisionShape();
    if (s && s->isCompound()) {
        auto* c = static_cast<const btCompoundShape*>(s);
        if (index < 0 || index >= c->getNumChildShapes()) return nullptr;
        s = c->getChildShape(index);
    }
    return RecordOf(s);
}

}  // namespace platform::detail
