#include "platform/physics/detail/World.h"

#include "platform/physics/PhysicsHeap.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>
#include <compare>

#include "platform/core/Time.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/detail/BulletMath.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Vicinity.h"

namespace platform::detail {

World::World() {
    InstallBulletHooks();
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    dispatcher_->setNearCallback(&FilteredNearCallback);
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
    broadphase_->m_cupdates = 100;  // every pair looked at in each cleanup (see Step)
    solver_ = std::make_unique<StepSolver>();
    dynamics_ = std::make_unique<StepWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                          config_.get());
    gravity_ = ToBt(PhysicsSettings::gravity());
    dynamics_->setGravity(gravity_);
}

World::~World() {
    Vicinity::ForgetSpotMaker(this);
    // Bodies first: their compounds point at the colliders' shapes.
    for (auto* list : {&bodies_, &dormantBodies_})
        for (auto& b : *list) {
            Teardown(*b);
            if (Rigidbody* rb = b->ref.get()) rb->record_ = nullptr;
        }
    for (auto* list : {&colliders_, &dormantColliders_})
        for (auto& c : *list) {
            Teardown(*c);
            if (Collider* col = c->ref.get()) col->record_ = nullptr;
        }
    for (auto& j : joints_)
        if (SpringJoint* sj = j.get()) sj->registered_ = false;
}

// ---- registration ------------------------------------------------------------------------

namespace {
// A record as a new one is, from the spares when there is one; its lists keep their room.
std::unique_ptr<BodyRecord> FreshRecord(std::vector<std::unique_ptr<BodyRecord>>& spares) {
    if (spares.empty()) {
        auto rec = std::make_unique<BodyRecord>();
        // Room for the usual few solids, for those swapped out before the next rebuild, and for
        // the bodies a spring joins it to (a balloon's rope: the hand and a link or two).
        rec->solids.reserve(4);
        rec->retired.reserve(4);
        rec->joined.reserve(4);
        rec->riders.reserve(4);
        return rec;
    }
    std::unique_ptr<BodyRecord> rec = std::move(spares.back());
    spares.pop_back();
    auto solids = std::move(rec->solids);
    auto retired = std::move(rec->retired);
    auto joined = std::move(rec->joined);
    auto riders = std::move(rec->riders);
    *rec = BodyRecord{};
    solids.clear();
    retired.clear();
    joined.clear();
    riders.clear();
    rec->solids = std::move(solids);
    rec->retired = std::move(retired);
    rec->joined = std::move(joined);
    rec->riders = std::move(riders);
    return rec;
}

std::unique_ptr<ColliderRecord> FreshRecord(std::vector<std::unique_ptr<ColliderRecord>>& spares) {
    if (spares.empty()) return std::make_unique<ColliderRecord>();
    std::unique_ptr<ColliderRecord> rec = std::move(spares.back());
    spares.pop_back();
    *rec = ColliderRecord{};
    return rec;
}

// Moves the record at `at` out of the live list into the spares (torn down already).
template <class R>
void Retire(std::vector<std::unique_ptr<R>>& live, typename std::vector<std::unique_ptr<R>>::iterator at,
            std::vector<std::unique_ptr<R>>& spares) {
    (*at)->ref = {};
    spares.push_back(std::move(*at));
    live.erase(at);
}

template <class R>
void Retire(std::vector<std::unique_ptr<R>>& live, R* rec, std::vector<std::unique_ptr<R>>& spares) {
    auto at = std::find_if(live.begin(), live.end(), [rec](const auto& r) { return r.get() == rec; });
    if (at != live.end()) Retire(live, at, spares);
}
}  // namespace

void World::Add(Rigidbody& body) {
    if (body.record_) return;
    ++layoutEpoch_;
    auto rec = FreshRecord(spareBodies_);
    rec->world = this;
    rec->ref = Ref<Rigidbody>(&body);
    rec->id = nextId_++;
    rec->tag.body = rec.get();
    rec->tag.id = rec->id;
    body.record_ = rec.get();
    MarkDue(*rec);
    joiningBodies_.push_back(rec.get());
    bodies_.push_back(std::move(rec));
}

void World::Remove(Rigidbody& body) {
    BodyRecord* rec = body.record_;
    if (!rec) return;
    ++layoutEpoch_;
    if (rec->body) {  // keep the motion for a body that comes back
        body.velocity_ = FromBt(rec->body->getLinearVelocity());
        body.angularVelocity_ = FromBt(rec->body->getAngularVelocity());
    }
    for (auto* list : {&colliders_, &dormantColliders_})
        for (auto& c : *list)
            if (c->owner == rec) Unplace(*c);
    Teardown(*rec);
    for (BodyRecord* b : joinedBodies_) b->joined.clear();
    joinedBodies_.clear();
    body.record_ = nullptr;
    if (rec->due) std::erase(dueBodies_, rec);
    std::erase(joiningBodies_, rec);
    Retire(rec->outOfLoops ? dormantBodies_ : bodies_, rec, spareBodies_);
}

void World::Add(Collider& collider) {
    if (collider.record_) return;
    ++layoutEpoch_;
    auto rec = FreshRecord(spareColliders_);
    rec->world = this;
    rec->ref = Ref<Collider>(&collider);
    rec->id = nextId_++;
    rec->tag.id = rec->id;
    collider.record_ = rec.get();
    MarkDue(*rec, true);
    colliders_.push_back(std::move(rec));
}

void World::Remove(Collider& collider) {
    ColliderRecord* rec = collider.record_;
    if (!rec) return;
    ++layoutEpoch_;
    if (rec->contacts) contacts_.Forget(*rec);
    Unplace(*rec);
    Teardown(*rec);
    collider.record_ = nullptr;
    if (rec->due) std::erase(dueColliders_, rec);
    Retire(rec->outOfLoops ? dormantColliders_ : colliders_, rec, spareColliders_);
}

void World::Reserve(std::size_t bodies, std::size_t colliders) {
    // The asks of one load add up: its obstacles may break together.
    reservedBodies_ += bodies;
    reservedColliders_ += colliders;
    MakeReservedRoom();
    dynamics_->ReserveBodies(static_cast<int>(reservedBodies_));
    // After the next step, which builds the level's own bodies from the lists.
    rehearse_ = true;
}

void World::MakeReservedRoom() {
    std::vector<std::unique_ptr<BodyRecord>> noBodies;
    std::vector<std::unique_ptr<ColliderRecord>> noColliders;
    while (spareBodies_.size() < reservedBodies_) spareBodies_.push_back(FreshRecord(noBodies));
    while (spareColliders_.size() < reservedColliders_) spareColliders_.push_back(FreshRecord(noColliders));
    // Lists of bodies or colliders may come to hold every one there is.
    const std::size_t allBodies = bodies_.size() + reservedBodies_;
    const std::size_t allColliders = colliders_.size() + reservedColliders_;
    for (auto* list : {&dueBodies_, &joiningBodies_, &boundsDue_}) list->reserve(allBodies);
    joinedBodies_.reserve(2 * allBodies);  // both ends of every joint
    joints_.reserve(allBodies);
    bodies_.reserve(allBodies);
    // Dozing off takes nothing from the heap either: room for every record to wait, and a spot
    // per body (marked once something is out of play).
    dormantBodies_.reserve(allBodies);
    dormantColliders_.reserve(allColliders);
    Vicinity::ReserveSpots(allBodies);
    colliders_.reserve(allColliders);
    spareBodies_.reserve(allBodies);
    spareColliders_.reserve(allColliders);
    dueColliders_.reserve(allColliders);
    stillDue_.reserve(allColliders);
    movedObjects_.reserve(allColliders + allBodies);
}

void StepSolver::Reserve(int bodies, int contacts) {
    m_tmpSolverBodyPool.reserve(bodies);
    m_tmpSolverContactConstraintPool.reserve(contacts);
    m_tmpSolverContactFrictionConstraintPool.reserve(2 * contacts);
    m_tmpSolverContactRollingFrictionConstraintPool.reserve(contacts);
    m_orderTmpConstraintPool.reserve(contacts);
    m_orderFrictionConstraintPool.reserve(2 * contacts);
}

void World::Rehearse() {
    rehearse_ = false;
    // The level's own bodies and colliders joined in that step, from the spare records too: the
    // room asked for is for those joining later.
    MakeReservedRoom();
    // The solver's lists: every body of the level and the reserved ones in one island, each
    // touching a few others with up to four points a pair.
    constexpr int kPointsPerBody = 8;
    const int bodies = static_cast<int>(bodies_.size() + reservedBodies_) + 1;  // and the fixed body
    solver_->Reserve(bodies, kPointsPerBody * bodies);
    dynamics_->ReserveContacts(kPointsPerBody * bodies);
    // A pair's lists, for as many pairs as there are colliders and bodies: each meets a few
    // neighbours, and a body's compound pairs with what its colliders touch.
    const std::size_t colliders = colliders_.size() + reservedColliders_;
    ReservePhysicsHeapLists(bodies + static_cast<int>(colliders));
    // An overlap query's hits: a few contact points with each collider it can reach.
    overlapFound_.reserve(4 * colliders);
    // Every record may come to be retired (a pickup's collider switched off as it is carried).
    spareColliders_.reserve(colliders_.size() + spareColliders_.size() + reservedColliders_);
    spareBodies_.reserve(bodies_.size() + spareBodies_.size() + reservedBodies_);
    if (reservedBodies_ == 0) return;
    // Bullet's blocks for all the bodies asked for: a box, a body, a broadphase entry and its
    // tree nodes each, made at once in a broadphase of their own (apart, so no pairs) and
    // dropped. Those of earlier asks come back from the lists; the new ones stay there after.
    btDbvtBroadphase scratch;
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> made;
    std::vector<btBroadphaseProxy*> entries;
    shapes.reserve(reservedBodies_);
    made.reserve(reservedBodies_);
    entries.reserve(reservedBodies_);
    for (std::size_t i = 0; i < reservedBodies_; ++i) {
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
        made.push_back(std::make_unique<btRigidBody>(1.0f, nullptr, shapes.back().get()));
        const btVector3 at(10.0f * static_cast<float>(i), 0, 0), half(1, 1, 1);
        entries.push_back(scratch.createProxy(at - half, at + half, BOX_SHAPE_PROXYTYPE, made.back().get(), 1, -1,
                                              dispatcher_.get()));
    }
    for (btBroadphaseProxy* e : entries) scratch.destroyProxy(e, dispatcher_.get());
}

void World::Add(SpringJoint& joint) {
    if (joint.registered_) return;
    joint.registered_ = true;
    joints_.emplace_back(&joint);
}

void World::Remove(SpringJoint& joint) {
    if (!joint.registered_) return;
    joint.registered_ = false;
    std::erase_if(joints_, [&joint](const Ref<SpringJoint>& j) { return j.get() == &joint || !j; });
}

// ---- teardown ------------------------------------------------------------------------------

void World::Teardown(BodyRecord& b) {
    ++layoutEpoch_;
    b.writtenStamp = 0;
    if (b.body) {
        dynamics_->removeRigidBody(b.body.get());
        b.body.reset();
    }
    if (b.boundsDue) {
        std::erase(boundsDue_, &b);
        b.boundsDue = false;
    }
    b.compound.reset();
    b.retired.clear();
    b.solids.clear();
    b.shapeDirty = b.massDirty = b.tagDirty = true;
    b.dampingDt = -1;
    MarkDue(b);
}

void World::Teardown(ColliderRecord& c) {
    ++layoutEpoch_;
    if (c.object) {
        dynamics_->Leave(c.object.get());
        std::erase(movedObjects_, c.object.get());
        c.object.reset();
    }
    c.shape.reset();
    c.placement = Placement::None;
    c.owner = nullptr;
    c.synced = false;
}

void World::Reset() {
    contacts_.Clear();
    Vicinity::ClearSpots();
    reservedBodies_ = reservedColliders_ = 0;
    rehearse_ = true;  // the level that loads next
    // Bodies first: their compounds point at the colliders' shapes.
    for (auto* list : {&bodies_, &dormantBodies_})
        for (auto& b : *list) {
            if (Rigidbody* rb = b->ref.get(); rb && b->body) {
                rb->velocity_ = FromBt(b->body->getLinearVelocity());
                rb->angularVelocity_ = FromBt(b->body->getAngularVelocity());
            }
            Teardown(*b);
        }
    for (auto* list : {&colliders_, &dormantColliders_})
        for (auto& c : *list) Teardown(*c);
    for (BodyRecord* b : joinedBodies_) b->joined.clear();
    joinedBodies_.clear();
    allDue_ = true;
}

// ---- the step ------------------------------------------------------------------------------

void World::Sync(float dt) {
    DropDead();
    SyncDue(dt, true);
}

void World::DropDead() {
    // Handles, not trust: a component that died without leaving is dropped here.
    for (std::size_t i = 0; i < colliders_.size();) {
        ColliderRecord* rec = colliders_[i].get();
        if (rec->ref) { ++i; continue; }
        if (rec->contacts) contacts_.Forget(*rec);
        Unplace(*rec);
        Teardown(*rec);
        if (rec->due) std::erase(dueColliders_, rec);
        Retire(colliders_, colliders_.begin() + static_cast<long>(i), spareColliders_);
    }
    for (std::size_t i = 0; i < bodies_.size();) {
        BodyRecord* rec = bodies_[i].get();
        if (rec->ref) { ++i; continue; }
        for (auto& c : colliders_)
            if (c->owner == rec) Unplace(*c);
        Teardown(*rec);
        if (rec->due) std::erase(dueBodies_, rec);
        std::erase(joiningBodies_, rec);
        Retire(bodies_, bodies_.begin() + static_cast<long>(i), spareBodies_);
    }
}

void World::MarkDue(ColliderRecord& c, bool ownerStale) {
    c.ownerStale = c.ownerStale || ownerStale;
    if (c.due) return;
    c.due = true;
    dueColliders_.push_back(&c);
}

void World::MarkBoundsDue(BodyRecord& b) {
    if (b.boundsDue) return;
    b.boundsDue = true;
    boundsDue_.push_back(&b);
}

BodyRecord& World::MarkDue(BodyRecord& b) {
    if (!b.due) {
        b.due = true;
        dueBodies_.push_back(&b);
    }
    return b;
}

template <class OnCollider, class OnBody>
void World::ForRecordsBelow(const Transform& t, OnCollider&& onCollider, OnBody&& onBody) {
    if (t.gameObject().mayHavePhysics()) {
        for (const auto& comp : t.gameObject().components()) {
            switch (comp->physicsRole()) {
                case Component::PhysicsRole::None: break;
                case Component::PhysicsRole::Collider:
                    if (auto* col = static_cast<Collider*>(comp.get()); col->record_) onCollider(*col->record_);
                    break;
                case Component::PhysicsRole::Body:
                    if (auto* rb = static_cast<Rigidbody*>(comp.get()); rb->record_) onBody(*rb->record_);
                    break;
            }
        }
    }
    for (const Transform* child : t.children()) ForRecordsBelow(*child, onCollider, onBody);
}

void World::MarkSubtree(const Transform& t, bool ownerStale) {
    ForRecordsBelow(
        t, [&](ColliderRecord& c) { MarkDue(c, ownerStale); }, [&](BodyRecord& b) { MarkDue(b); });
}

void World::MarkMoved(const Transform& t, const std::optional<std::span<const RecordsBelow::Entry>>& known) {
    if (known) {
        // As a walk would: only the records of components still alive (one that died without
        // leaving is dropped at the next step's sync).
        for (const RecordsBelow::Entry& e : *known) {
            if (e.collider) {
                if (e.collider->ref) MarkDue(*e.collider, false);
            } else if (e.body->ref) {
                MarkDue(*e.body);
            }
        }
        return;
    }
    const bool remember = recordsBelow_.Begin(&t);
    ForRecordsBelow(
        t,
        [&](ColliderRecord& c) {
            MarkDue(c, false);
            if (remember) recordsBelow_.Add({&c, nullptr});
        },
        [&](BodyRecord& b) {
            MarkDue(b);
            if (remember) recordsBelow_.Add({nullptr, &b});
        });
    if (remember) recordsBelow_.End();
}

void World::CollectMoved() {
    for (BodyRecord* b : joiningBodies_)
        if (Rigidbody* rb = b->ref.get()) MarkSubtree(rb->transform(), true);
    joiningBodies_.clear();
    recordsBelow_.Validate(layoutEpoch_, Transform::HierarchyEpoch());
    for (const Transform* t : Transform::Moved()) {
        if (!t) continue;
        const std::optional<std::span<const RecordsBelow::Entry>> known = recordsBelow_.Find(t);
        if (known && known->empty()) continue;  // nothing physical at or below it
        if (BodyRecord* b = WrittenBack(*t)) {
            // Moved by the step alone: its solids hold their places on it, its triggers follow.
            for (ColliderRecord* r : b->riders) MarkDue(*r, false);
            continue;
        }
        MarkMoved(*t, known);
    }
    Transform::ClearMoved();
}

BodyRecord* World::WrittenBack(const Transform& t) {
    for (const auto& comp : t.gameObject().components()) {
        if (comp->physicsRole() != Component::PhysicsRole::Body) continue;
        BodyRecord* b = static_cast<Rigidbody*>(comp.get())->record_;
        if (!b || b->writtenStamp == 0 || b->writtenStamp != t.changeStamp()) return nullptr;
        return Plain(*b) ? b : nullptr;
    }
    return nullptr;
}

bool World::Plain(BodyRecord& b) {
    if (b.plainLayout == layoutEpoch_ && b.plainHierarchy == Transform::HierarchyEpoch()) return b.plain;
    b.riders.clear();
    b.plain = PlainBelow(b.ref->transform(), b);
    if (!b.plain) b.riders.clear();
    b.plainLayout = layoutEpoch_;
    b.plainHierarchy = Transform::HierarchyEpoch();
    return b.plain;
}

bool World::PlainBelow(const Transform& t, BodyRecord& b) {
    if (t.gameObject().mayHavePhysics()) {
        for (const auto& comp : t.gameObject().components()) {
            switch (comp->physicsRole()) {
                case Component::PhysicsRole::None: break;
                case Component::PhysicsRole::Collider:
                    if (ColliderRecord* c = static_cast<Collider*>(comp.get())->record_) {
                        if (c->owner != &b || c->outOfLoops || c->placement == Placement::None) return false;
                        if (c->placement == Placement::Own) b.riders.push_back(c);
                    }
                    break;
                case Component::PhysicsRole::Body:
                    if (BodyRecord* r = static_cast<Rigidbody*>(comp.get())->record_; r && r != &b) return false;
                    break;
            }
        }
    }
    for (const Transform* child : t.children())
        if (!PlainBelow(*child, b)) return false;
    return true;
}

namespace {
// A dormant record is out of Bullet's world: it waits for its waking, which marks it due again.
bool Syncs(const ColliderRecord& c) { return !c.outOfLoops; }

// A collider of its own (scenery, or a trigger riding a body), in the world and staying so, on
// none of the `seen` layers as Bullet has it nor as the scene has it now.
bool Unseen(const ColliderRecord& c, std::uint32_t seen) {
    if (c.placement != Placement::Own || !c.synced || c.ownerStale || c.hierarchyEpoch != Transform::HierarchyEpoch())
        return false;
    const Collider* col = c.ref.get();
    if (!col) return false;
    const std::uint32_t now = 1u << std::clamp(col->gameObject().layer, 0, 31);
    return ((c.tag.layerBits | now) & seen) == 0;
}
}  // namespace

void World::SyncDue(float dt, bool everything, std::uint32_t seen) {
    ApplyWakes();
    CollectMoved();
    if (LayerMatrix::epoch() != filterEpochSeen_) allDue_ = true;
    auto byId = [](const auto* a, const auto* b) { return a->id < b->id; };
    if (everything || allDue_) {
        // In registration order, as records joined: Bullet's lists keep that order.
        for (auto& c : colliders_) SyncCollider(*c, c->due || allDue_);
        for (auto& c : colliders_) c->due = c->ownerStale = false;
        for (ColliderRecord* c : dueColliders_) c->due = c->ownerStale = false;
        dueColliders_.clear();
        for (auto& b : bodies_) SyncBody(*b, dt, b->due || allDue_);
        for (auto& b : bodies_) b->due = false;
        for (BodyRecord* b : dueBodies_) b->due = false;
        dueBodies_.clear();
        allDue_ = false;
        filterEpochSeen_ = LayerMatrix::epoch();
        ApplyDozes();
        return;
    }
    // A query between steps: only what moved, joined or changed owner; values wait for the step.
    std::sort(dueColliders_.begin(), dueColliders_.end(), byId);
    stillDue_.clear();
    for (std::size_t i = 0; i < dueColliders_.size(); ++i) {
        ColliderRecord& c = *dueColliders_[i];
        if (!Syncs(c)) continue;
        if (Unseen(c, seen)) {
            stillDue_.push_back(&c);  // posed by a later query that can meet it, or the step
            continue;
        }
        SyncCollider(c, true);
    }
    for (ColliderRecord* c : dueColliders_) c->due = c->ownerStale = false;
    dueColliders_.swap(stillDue_);
    for (ColliderRecord* c : dueColliders_) c->due = true;
    std::sort(dueBodies_.begin(), dueBodies_.end(), byId);
    for (std::size_t i = 0; i < dueBodies_.size(); ++i)
        if (!dueBodies_[i]->outOfLoops) SyncBody(*dueBodies_[i], dt, true);
    for (BodyRecord* b : dueBodies_) b->due = false;
    dueBodies_.clear();
}

// ---- dormant parts of the level ------------------------------------------------------------

void World::SetDormant(const Transform& root, bool dormant) {
    MarkDormant(root, dormant);
    (dormant ? dozesPending_ : wakesPending_) = true;
}

void World::MarkDormant(const Transform& t, bool dormant) {
    ForRecordsBelow(
        t, [&](ColliderRecord& c) { c.dormant = dormant; }, [&](BodyRecord& b) { b.dormant = dormant; });
}

namespace {
// Moves the records `leaves` picks from `from` to the back of `to`, keeping both lists' order.
template <class R, class F>
void MoveOut(std::vector<std::unique_ptr<R>>& from, std::vector<std::unique_ptr<R>>& to, F&& leaves) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < from.size(); ++i) {
        if (leaves(*from[i]))
            to.push_back(std::move(from[i]));
        else
            from[kept++] = std::move(from[i]);
    }
    from.resize(kept);
}

// Brings records `wake` picks back into the live list, in registration order.
template <class R, class F>
void MoveBack(std::vector<std::unique_ptr<R>>& dormant, std::vector<std::unique_ptr<R>>& live, F&& wake) {
    const std::size_t before = live.size();
    MoveOut(dormant, live, wake);
    auto byId = [](const std::unique_ptr<R>& a, const std::unique_ptr<R>& b) { return a->id < b->id; };
    std::sort(live.begin() + static_cast<long>(before), live.end(), byId);
    std::inplace_merge(live.begin(), live.begin() + static_cast<long>(before), live.end(), byId);
}
}  // namespace

void World::ApplyDozes() {
    if (!dozesPending_) return;
    dozesPending_ = false;
    ++layoutEpoch_;
    MoveOut(colliders_, dormantColliders_, [this](ColliderRecord& c) {
        if (!c.dormant) return false;
        // Even scenery leaves: Bullet's island bookkeeping walks every object in the world at
        // every step.
        if (c.placement == Placement::Own && c.object && c.object->getBroadphaseHandle()) {
            dynamics_->Leave(c.object.get());
            std::erase(movedObjects_, c.object.get());
        }
        c.outOfLoops = true;
        return true;
    });
    MoveOut(bodies_, dormantBodies_, [this](BodyRecord& b) {
        if (!b.dormant) return false;
        if (b.body && b.body->isInWorld()) dynamics_->removeRigidBody(b.body.get());
        b.outOfLoops = true;
        b.spotKnown = false;
        return true;
    });
}

void World::ApplyWakes() {
    if (!wakesPending_) return;
    wakesPending_ = false;
    ++layoutEpoch_;
    // Bodies first: a trigger riding one comes back after it, as it first joined.
    MoveBack(dormantBodies_, bodies_, [this](BodyRecord& b) {
        if (b.dormant) return false;
        b.outOfLoops = false;
        if (b.body && !b.body->isInWorld()) {
            dynamics_->addRigidBody(b.body.get());
            if (!b.kinematic) ++bodiesWoken_;
        }
        if (b.body) MarkBoundsDue(b);
        MarkDue(b);  // a record in the due list is due already
        return true;
    });
    MoveBack(dormantColliders_, colliders_, [this](ColliderRecord& c) {
        if (c.dormant) return false;
        c.outOfLoops = false;
        if (c.placement == Placement::Own && c.object && !c.object->getBroadphaseHandle())
            dynamics_->addCollisionObject(c.object.get());
        MarkDue(c, false);
        return true;
    });}

void World::JoinSpringBodies() {
    for (BodyRecord* b : joinedBodies_) b->joined.clear();
    joinedBodies_.clear();
    std::erase_if(joints_, [](const Ref<SpringJoint>& j) { return !j; });
    for (const Ref<SpringJoint>& j : joints_) {
        SpringJoint* joint = j.get();
        if (joint->enableCollision) continue;
        Rigidbody* a = joint->body();
        Rigidbody* b = joint->connectedBody.get();
        if (!a || !b || !a->record_ || !b->record_) continue;
        a->record_->joined.push_back(b->record_);
        b->record_->joined.push_back(a->record_);
        joinedBodies_.push_back(a->record_);
        joinedBodies_.push_back(b->record_);
    }
}

void World::Step(float dt) {
    Sync(dt);
    JoinSpringBodies();
    // A handler of ApplySpring can't run game code, so the list stays as it is during the loop.
    for (const Ref<SpringJoint>& j : joints_)
        if (SpringJoint* joint = j.get()) joint->ApplySpring(dt);

    btVector3 g = ToBt(PhysicsSettings::gravity());
    if (g != gravity_) {
        gravity_ = g;
        dynamics_->setGravity(g);
        // Bullet's own pass skips sleeping bodies; they would wake up under the old gravity.
        for (auto& b : bodies_)
            if (b->body && b->ref && b->ref->useGravity_) b->body->setGravity(g);
    }
    for (auto& b : bodies_) {
        if (!b->body) continue;
        b->preStepVelocity = b->body->getLinearVelocity();
        b->wasActive = b->body->isActive();
    }
    SortMoved();
    // A pair lives exactly while its two entries' bounds meet: Bullet drops pairs that stopped
    // meeting a few at a time, from a cursor that walks all pairs in the world and only in steps
    // where something moved, so a pair near the character would linger (keeping its contacts and
    // its island) for as long as far-away pairs came before it.
    broadphase_->m_needcleanup = true;
    broadphase_->m_cid = 0;
    dynamics_->posed = &movedObjects_;
    dynamics_->stepSimulation(dt, 0, dt);
    dynamics_->posed = nullptr;
    movedObjects_.clear();  // the step refreshed every bound that can have changed before it moved the bodies
    for (BodyRecord* b : boundsDue_) b->boundsDue = false;
    boundsDue_.clear();
    // Only dynamic bodies awake during the step moved after that refresh.
    for (auto& b : bodies_)
        if (b->body && !b->kinematic && (b->wasActive || b->body->isActive())) MarkBoundsDue(*b);
    aabbsStale_ = true;
    WriteBack();
    spotDt_ = dt;
    Vicinity::SpotsDue([](void* world) { static_cast<World*>(world)->MarkLiveSpots(); }, this);
    Deliver(contacts_.Update(*dispatcher_));
    if (rehearse_) Rehearse();
}

void World::WriteBack() {
    for (auto& b : bodies_) {
        if (!b->body || b->kinematic) continue;
        if (!b->wasActive && !b->body->isActive()) continue;  // asleep: nothing moved
        Rigidbody* rb = b->ref.get();
        if (!rb) continue;
        const btTransform& pose = b->body->getWorldTransform();
        Transform& t = rb->transform();
        t.setPosition(FromBt(pose.getOrigin()));
        t.setRotation(FromBt(pose.getRotation()));
        b->stamp = t.changeStamp();
        b->writtenStamp = b->stamp;
    }
}

// What the simulation moves may touch what waits far from play (platform::Vicinity): a spot
// round each body's bounds, grown by the most it can move before a waiting thing next looks
// (a frame's worth of steps at its present pace, falling all the while) and by the distance at
// which Bullet starts to see contacts.
void World::MarkLiveSpots() {
    const float dt = spotDt_;
    Vicinity::ReserveSpots(bodies_.capacity());  // the level's bodies have their room already
    Vicinity::BeginSpots();
    const float horizon = dt * static_cast<float>(Time::kMaxFixedStepsPerFrame);
    const float fall = 0.5f * gravity_.length() * horizon * horizon;
    for (auto& b : bodies_) {
        if (!b->body || !b->body->isInWorld() || b->dormant) continue;  // dormant: leaving
        btVector3 lo, hi;
        b->body->getAabb(lo, hi);
        const btVector3 center = (lo + hi) * 0.5f;
        // A body moved by code has no speed of its own: how far it went since the last step.
        float pace = b->body->getLinearVelocity().length();
        if (b->spotKnown) pace = std::max(pace, (center - b->spotCenter).length() / dt);
        b->spotCenter = center;
        b->spotKnown = true;
        const float radius = (hi - lo).length() * 0.5f + pace * horizon + fall + gContactBreakingThreshold;
        const Rigidbody* rb = b->ref.get();
        Vicinity::AddSpot(FromBt(center), radius, rb ? rb->gameObject().dormantUnit() : -1);
    }
    Vicinity::EndSpots();
}

void World::PrepareQuery(std::uint32_t seen) {
    SyncDue(0, false, seen);
    if (!aabbsStale_) return;
    // Only bounds that can have changed since the step's own full refresh: the bodies the step
    // moved or the sync posed, and the colliders the sync posed. The rest are current, and
    // refreshing them would leave the broadphase as it is. In the world's order, as the full
    // refresh goes. A body on none of the `seen` layers can't be met: its bounds wait for a query
    // that can meet it, or for the step, which refreshes every body's.
    std::size_t waiting = 0;
    for (BodyRecord* b : boundsDue_) {
        if (b->body && b->body->isInWorld()) {
            if ((b->tag.layerBits & seen) == 0) {
                boundsDue_[waiting++] = b;
                continue;
            }
            movedObjects_.push_back(b->body.get());
        }
        b->boundsDue = false;
    }
    boundsDue_.resize(waiting);
    SortMoved();
    for (btCollisionObject* o : movedObjects_) dynamics_->Refresh(o);
    movedObjects_.clear();
    aabbsStale_ = waiting > 0;
}

void World::SortMoved() {
    std::sort(movedObjects_.begin(), movedObjects_.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
        return a->getWorldArrayIndex() < b->getWorldArrayIndex();
    });
    movedObjects_.erase(std::unique(movedObjects_.begin(), movedObjects_.end()), movedObjects_.end());
}

void StepWorld::updateAabbs() {
    static const std::vector<btCollisionObject*> none;
    const std::vector<btCollisionObject*>& list = posed ? *posed : none;
    auto next = list.begin();
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* o = m_collisionObjects[i];
        // Scenery: a collider of its own with no body (a body of no mass counts as static too).
        if (o->isStaticObject() && !o->isKinematicObject() && o->getInternalType() == btCollisionObject::CO_COLLISION_OBJECT) {
            while (next != list.end() && (*next)->getWorldArrayIndex() < i) ++next;
            if (next == list.end() || *next != o) {
                SetAside(o);  // scenery nothing posed: its bounds hold
                continue;
            }
        }
        Refresh(o);
    }
}

// The solver works through an island's contacts one after another, so their order shows in
// the last digits of every pose. Bullet's order follows when the broadphase met each pair and
// which pairs came and went anywhere in the world since (its lists close gaps by moving their
// last entry), and it solves small islands together, where one island's leftover error keeps
// the others iterating. Here every island is solved alone, its contacts ordered by the stable
// ids of the two objects touching and the parts of them touching: what happens near the
// character depends on nothing far away, nor on the order things were met in.
namespace {
struct ContactKey {
    std::uint64_t lo = 0, hi = 0;
    int partLo = -1, partHi = -1;
    auto operator<=>(const ContactKey&) const = default;
};

ContactKey KeyOf(const btPersistentManifold* m) {
    const ObjectTag* t0 = TagOf(m->getBody0());
    const ObjectTag* t1 = TagOf(m->getBody1());
    ContactKey k{t0 ? t0->id : 0, t1 ? t1->id : 0};
    if (m->getNumContacts() > 0) {
        const btManifoldPoint& pt = m->getContactPoint(0);
        k.partLo = pt.m_index0;
        k.partHi = pt.m_index1;
    }
    if (k.hi < k.lo) {
        std::swap(k.lo, k.hi);
        std::swap(k.partLo, k.partHi);
    }
    return k;
}
}  // namespace

struct StepWorld::IslandSolver final : btSimulationIslandManager::IslandCallback {
    StepWorld& world;
    btContactSolverInfo& info;
    IslandSolver(StepWorld& w, btContactSolverInfo& i) : world(w), info(i) {}
    void processIsland(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                       int) override {
        std::vector<btPersistentManifold*>& sorted = world.islandContacts_;
        sorted.assign(manifolds, manifolds + numManifolds);
        std::sort(sorted.begin(), sorted.end(),
                  [](const btPersistentManifold* a, const btPersistentManifold* b) { return KeyOf(a) < KeyOf(b); });
        world.m_constraintSolver->solveGroup(bodies, numBodies, sorted.data(), numManifolds, nullptr, 0, info,
                                             world.m_debugDrawer, world.m_dispatcher1);
    }
};

void StepWorld::solveConstraints(btContactSolverInfo& info) {
    // The game makes no Bullet constraints (its joints push the bodies themselves); should one
    // ever be added, Bullet's own grouping of constraints into islands is needed.
    if (m_constraints.size() > 0) {
        btDiscreteDynamicsWorld::solveConstraints(info);
        return;
    }
    IslandSolver solver(*this, info);
    m_constraintSolver->prepareSolve(getNumCollisionObjects(), m_dispatcher1->getNumManifolds());
    m_islandManager->buildAndProcessIslands(m_dispatcher1, this, &solver);
    m_constraintSolver->allSolved(info, m_debugDrawer);
}

void StepWorld::ReserveBodies(int more) {
    m_collisionObjects.reserve(m_collisionObjects.size() + more);
    m_nonStaticRigidBodies.reserve(m_nonStaticRigidBodies.size() + more);
}

void StepWorld::Refresh(btCollisionObject* o) {
    BringBack(o);
    updateSingleAabb(o);
}

void StepWorld::Leave(btCollisionObject* o) {
    BringBack(o);
    removeCollisionObject(o);
}

// The broadphase keeps its entries in lists by the step they last moved in, and an entry left
// unmoved for two steps is moved to its tree of resting entries. An entry in none of the lists
// stays put. Only scenery is ever set aside, and every path to Bullet's handling of an entry
// (a bounds refresh, a removal) brings it back first.
void StepWorld::SetAside(btCollisionObject* o) {
    auto* p = static_cast<btDbvtProxy*>(o->getBroadphaseHandle());
    auto* bp = static_cast<btDbvtBroadphase*>(getBroadphase());
    if (!p || p->stage == btDbvtBroadphase::STAGECOUNT) return;
    btDbvtProxy*& list = bp->m_stageRoots[p->stage];
    if (!p->links[0] && !p->links[1] && list != p) return;  // already aside
    if (p->links[0]) p->links[0]->links[1] = p->links[1]; else list = p->links[1];
    if (p->links[1]) p->links[1]->links[0] = p->links[0];
    p->links[0] = p->links[1] = nullptr;
}

void StepWorld::BringBack(btCollisionObject* o) {
    auto* p = static_cast<btDbvtProxy*>(o->getBroadphaseHandle());
    auto* bp = static_cast<btDbvtBroadphase*>(getBroadphase());
    if (!p || p->stage == btDbvtBroadphase::STAGECOUNT) return;
    btDbvtProxy*& list = bp->m_stageRoots[p->stage];
    if (p->links[0] || p->links[1] || list == p) return;  // in its list
    p->links[1] = list;
    if (list) list->links[0] = p;
    list = p;
}

BodyRecord* World::OwnerOf(const Transform& t) {
    for (const Transform* x = &t; x; x = x->parent())
        for (const auto& c : x->gameObject().components())
            if (c->physicsRole() == Component::PhysicsRole::Body)
                if (auto* rb = static_cast<Rigidbody*>(c.get()); rb->record_) return rb->record_;
    return nullptr;
}

}  // namespace platform::detail
