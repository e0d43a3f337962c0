#pragma once
// Internal: the Bullet world behind PhysicsWorld, with the records of every registered component.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/physics/Physics.h"
#include "platform/physics/SpringJoint.h"
#include "platform/physics/detail/Contacts.h"
#include "platform/physics/detail/Filter.h"
#include "platform/physics/detail/Records.h"
#include "platform/physics/detail/RecordsBelow.h"

namespace platform::detail {

// Bullet refreshes the bounds of every object before each step. For scenery nothing posed that
// refresh changes nothing but the broadphase's bookkeeping of when each entry last moved (which
// keeps it in the broadphase's moving tree, where the pairs are found in the same order as
// always). Here such scenery is instead set aside from that bookkeeping, so it stays where it is
// at no cost, and comes back into it just before Bullet next touches its entry.
class StepWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override;
    // Each island alone, its contacts in the order of the ids of what touches (see SolveIsland).
    void solveConstraints(btContactSolverInfo& info) override;
    // Refreshes one object's bounds now (a query between steps).
    void Refresh(btCollisionObject* o);
    // Takes an object out of the world.
    void Leave(btCollisionObject* o);
    // Room in the world's lists for `more` bodies.
    void ReserveBodies(int more);
    // Room for an island's contacts.
    void ReserveContacts(int contacts) { islandContacts_.reserve(static_cast<std::size_t>(contacts)); }
    // Scenery posed since the last step, in the world's order (others in the list are skipped).
    const std::vector<btCollisionObject*>* posed = nullptr;

private:
    struct IslandSolver;
    void SetAside(btCollisionObject* o);
    std::vector<btPersistentManifold*> islandContacts_;  // one island's, sorted; room kept
    void BringBack(btCollisionObject* o);
};

// Bullet's solver, whose working lists can be given room ahead of a busy step.
class StepSolver final : public btSequentialImpulseConstraintSolver {
public:
    void Reserve(int bodies, int contacts);
};

class World {
public:
    World();
    ~World();

    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(SpringJoint& joint);
    void Remove(SpringJoint& joint);

    // Brings Bullet up to date with the scene; `dt` > 0 also works out damping for that step.
    void Sync(float dt = 0);
    void Step(float dt);
    // Drops every Bullet object and all contact state; the records are rebuilt at the next sync.
    void Reset();
    // See PhysicsWorld::Reserve.
    void Reserve(std::size_t bodies, std::size_t colliders);

    // Rigidbody setters on a body that is already simulated: kinematic flag, mass, gravity,
    // constraints and damping take effect at once.
    void RefreshBodyType(BodyRecord& b);
    void ApplyMass(BodyRecord& b);
    // Replays the pushes a body received before it joined the simulation.
    void HandOver(BodyRecord& b);

    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask, bool triggers);
    // Fills `out` (emptied first).
    void OverlapSphere(Vector3 center, float radius, int layerMask, bool triggers, std::vector<Collider*>& out);

    std::size_t bodyCount() const { return bodies_.size() + dormantBodies_.size(); }
    std::size_t colliderCount() const { return colliders_.size() + dormantColliders_.size(); }
    std::size_t contactCount() const { return contacts_.size(); }
    // The Bullet world itself (benchmarks mirror its bodies in a bare world of their own).
    btDiscreteDynamicsWorld& bullet() { return *dynamics_; }

    // A dormant part of the level (Scene::AddDormantUnits): the records at and below `root`
    // leave the step's loops after the next step's sync (built first, as the rest), and their
    // Bullet objects the world (queries no longer see them), their pairs held as they are.
    // `false` brings them back before the next sync, which poses what moved meanwhile.
    void SetDormant(const Transform& root, bool dormant);
    std::size_t dormantColliderCount() const { return dormantColliders_.size(); }
    std::size_t dormantBodyCount() const { return dormantBodies_.size(); }
    std::size_t bodiesWoken() const { return bodiesWoken_; }

    // The record of the nearest registered Rigidbody on this object or above, or nullptr.
    static BodyRecord* OwnerOf(const Transform& t);

private:
    // `moved`: the collider's or body's pose may have changed (it is due); otherwise only its
    // authored values are compared.
    void SyncCollider(ColliderRecord& c, bool moved);
    void SyncBody(BodyRecord& b, float dt, bool moved);
    void DropDead();
    // Brings the due records up to date; `everything` also compares every collider's values.
    // A query's sync (not `everything`) may leave due a collider of its own that is on none of
    // the `seen` layers before and after its change: the query can't meet it either way.
    void SyncDue(float dt, bool everything, std::uint32_t seen = ~0u);
    void CollectMoved();
    // The body on `t`'s object when the step's write-back is the last move of `t` and all below
    // it is the body's own (Plain): its colliders are posed in Bullet as they stand.
    BodyRecord* WrittenBack(const Transform& t);
    bool Plain(BodyRecord& b);
    bool PlainBelow(const Transform& t, BodyRecord& b);
    // Calls the two with the record of every collider and body on `t`'s object and below it.
    template <class OnCollider, class OnBody>
    void ForRecordsBelow(const Transform& t, OnCollider&& onCollider, OnBody&& onBody);
    void MarkSubtree(const Transform& t, bool ownerStale);
    // MarkSubtree for a transform that moved, given what is remembered of what lies below it
    // (none: it is walked, and what the walk finds is remembered).
    void MarkMoved(const Transform& t, const std::optional<std::span<const RecordsBelow::Entry>>& known);
    void MarkDue(ColliderRecord& c, bool ownerStale);
    BodyRecord& MarkDue(BodyRecord& b);
    void MarkBoundsDue(BodyRecord& b);
    void Place(ColliderRecord& c, BodyRecord* owner);
    void Unplace(ColliderRecord& c);
    void ReplaceShape(ColliderRecord& c, std::unique_ptr<btCollisionShape> shape);
    void RebuildShape(BodyRecord& b);
    void ApplySurface(BodyRecord& b);
    void ApplyTag(ColliderRecord& c);
    void Teardown(BodyRecord& b);
    void Teardown(ColliderRecord& c);
    void JoinSpringBodies();
    void WriteBack();
    void MarkLiveSpots();  // after the step of spotDt_, when something far first asks
    void ApplyDamping(BodyRecord& b);
    void PrepareQuery(std::uint32_t seen);
    // Room in the solver's lists for the level's bodies and the reserved ones; makes and drops
    // Bullet's objects for the reserved bodies, so their blocks wait in the lists.
    void Rehearse();
    // Spare records and list room for the bodies and colliders asked for, beyond those there are.
    void MakeReservedRoom();
    // Puts movedObjects_ in the world's order, each once.
    void SortMoved();
    void ApplyWakes();
    void ApplyDozes();
    void MarkDormant(const Transform& t, bool dormant);

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<StepSolver> solver_;
    std::unique_ptr<StepWorld> dynamics_;
    OverlapFilter filter_;
    btVector3 gravity_{0, 0, 0};

    std::vector<std::unique_ptr<BodyRecord>> bodies_;
    std::vector<std::unique_ptr<ColliderRecord>> colliders_;
    // Records of dormant parts of the level, out of every per-step loop (SetDormant).
    std::vector<std::unique_ptr<BodyRecord>> dormantBodies_;
    std::vector<std::unique_ptr<ColliderRecord>> dormantColliders_;
    bool dozesPending_ = false, wakesPending_ = false;
    std::size_t bodiesWoken_ = 0;  // simulated ones back from dormancy
    // Records of components that left, kept for the next to join: a component switched off and
    // on again (a pooled ball, an obstacle's pieces) takes nothing from the heap.
    std::vector<std::unique_ptr<BodyRecord>> spareBodies_;
    std::vector<std::unique_ptr<ColliderRecord>> spareColliders_;
    std::vector<std::unique_ptr<btCollisionShape>> retiredSpare_;  // a rebuild's old shapes, freed after it
    std::vector<Ref<SpringJoint>> joints_;
    std::vector<BodyRecord*> joinedBodies_;  // bodies whose `joined` lists are filled
    ContactTracker contacts_;
    std::vector<ColliderRecord*> overlapFound_;  // an overlap query's hits, room kept between queries
    btAlignedObjectArray<const btDbvtNode*> overlapStack_;  // its walk of a compound's tree, room kept
    float stepDt_ = 0.02f;     // the last step's length (damping is worked out for it)
    float spotDt_ = 0.02f;     // the length of the step the live spots are due after
    bool aabbsStale_ = true;   // bounds in the broadphase lag behind poses (queries refresh them)
    std::vector<btCollisionObject*> movedObjects_;  // colliders of their own posed since the last refresh
    // Bodies whose bounds may have changed since Bullet last refreshed them: those the step moved,
    // and those teleported, rebuilt or resized since. Every other body's bounds are current.
    std::vector<BodyRecord*> boundsDue_;
    std::uint64_t nextId_ = 1;
    // Grows whenever a record joins, leaves, is placed or unplaced, or dozes or wakes: what is
    // physical below a body may have changed (BodyRecord::plain).
    unsigned long layoutEpoch_ = 1;
    // What the next sync must look at: records whose pose, owner or build may have changed.
    // Everything else kept its pose since the last sync (see Transform::Moved).
    std::vector<ColliderRecord*> dueColliders_;
    std::vector<ColliderRecord*> stillDue_;  // a query's sync: those it left due (room kept)
    std::vector<BodyRecord*> dueBodies_;
    std::vector<BodyRecord*> joiningBodies_;  // the colliders below them may be theirs now
    RecordsBelow recordsBelow_;               // what lies below the transforms that move
    bool allDue_ = true;                      // after a reset or a change of the layer matrix
    std::size_t reservedBodies_ = 0, reservedColliders_ = 0;  // asked for since the last reset
    bool rehearse_ = false;  // after the next step: room for the level's bodies still to be made
    unsigned long filterEpochSeen_ = 0;
};

}  // namespace platform::detail
