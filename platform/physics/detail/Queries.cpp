// Ray casts and overlap tests against the world as the scene stands now.
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <LinearMath/btAabbUtil2.h>

#include <algorithm>

#include "platform/physics/detail/BulletMath.h"
#include "platform/physics/detail/World.h"

namespace platform::detail {
namespace {

constexpr float kFarthestRay = 1e6f;  // "infinite" rays stop here (Bullet needs an end point)

// Which objects and colliders a query looks at.
struct QueryFilter {
    std::uint32_t mask;
    bool triggers;
    bool Object(const btBroadphaseProxy* proxy) const {
        const ObjectTag* tag = TagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return tag && (tag->layerBits & mask) != 0 && (triggers || !tag->trigger);
    }
    bool Collider(const ColliderRecord* r) const {
        return r && (mask >> r->values.layer & 1u) != 0 && (triggers || !r->values.trigger);
    }
};

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, QueryFilter f)
        : ClosestRayResultCallback(from, to), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Object(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For compounds Bullet passes the child's index as the "triangle" index.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRecord* rec = ColliderAt(r.m_collisionObject, child);
        if (!filter.Collider(rec)) return m_closestHitFraction;
        hit = rec;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    QueryFilter filter;
    ColliderRecord* hit = nullptr;
};

// Which colliders touch a probe shape. This is what Bullet's contactTest finds, but a compound
// is taken apart here: contactTest makes a compound algorithm for every call, and that algorithm
// takes its child lists from the heap each time. Each child is tested as that algorithm would
// (the same culling, the same child algorithms from the dispatcher's pool), so the same
// colliders are found.
class Probe : public btBroadphaseAabbCallback {
public:
    Probe(btCollisionWorld& world, const btCollisionObject& probe, QueryFilter filter,
          btAlignedObjectArray<const btDbvtNode*>& stack, std::vector<ColliderRecord*>& found)
        : world_(world), probe_(probe), filter_(filter), stack_(stack), found_(found),
          probeWrap_(nullptr, probe.getCollisionShape(), &probe, probe.getWorldTransform(), -1, -1) {}

    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == &probe_ || !filter_.Object(object->getBroadphaseHandle())) return true;
        btCollisionObjectWrapper wrap(nullptr, object->getCollisionShape(), object, object->getWorldTransform(), -1, -1);
        if (object->getCollisionShape()->isCompound())
            Children(wrap);
        else
            Test(wrap, BT_CLOSEST_POINT_ALGORITHMS);
        return true;
    }

private:
    // Reports the other side of every contact point the algorithm finds.
    struct Result : btManifoldResult {
        Result(const btCollisionObjectWrapper* probe, const btCollisionObjectWrapper* other, Probe& owner)
            : btManifoldResult(probe, other), owner(owner) {}
        void addContactPoint(const btVector3&, const btVector3&, btScalar) override {
            // A compound's child is tested through a wrapper that carries the child's shape.
            ColliderRecord* rec = RecordOf(m_body1Wrap->getCollisionShape());
            if (owner.filter_.Collider(rec)) owner.found_.push_back(rec);
        }
        Probe& owner;
    };

    // One algorithm for the probe and `wrap`, made, run and given back to the dispatcher's pool.
    void Test(const btCollisionObjectWrapper& wrap, ebtDispatcherQueryType kind) {
        btDispatcher& dispatcher = *world_.getDispatcher();
        Result result(&probeWrap_, &wrap, *this);
        btCollisionAlgorithm* algorithm =
            kind == BT_CLOSEST_POINT_ALGORITHMS
                ? dispatcher.findAlgorithm(&probeWrap_, &wrap, nullptr, kind)
                : dispatcher.findAlgorithm(&wrap, &probeWrap_, nullptr, kind);  // a child first, as in a compound
        if (!algorithm) return;
        if (kind == BT_CLOSEST_POINT_ALGORITHMS)
            algorithm->processCollision(&probeWrap_, &wrap, world_.getDispatchInfo(), &result);
        else
            algorithm->processCollision(&wrap, &probeWrap_, world_.getDispatchInfo(), &result);
        algorithm->~btCollisionAlgorithm();
        dispatcher.freeCollisionAlgorithm(algorithm);
    }

    struct Leaves : btDbvt::ICollide {
        Leaves(Probe& owner, const btCollisionObjectWrapper& compound) : owner(owner), compound(compound) {}
        void Process(const btDbvtNode* leaf) override { owner.Child(compound, leaf->dataAsInt); }
        Probe& owner;
        const btCollisionObjectWrapper& compound;
    };

    // The children whose bounds in the compound's space meet the probe's (all of them when the
    // compound keeps no tree).
    void Children(const btCollisionObjectWrapper& compound) {
        const auto* shape = static_cast<const btCompoundShape*>(compound.getCollisionShape());
        if (const btDbvt* tree = shape->getDynamicAabbTree()) {
            btVector3 lo, hi;
            probe_.getCollisionShape()->getAabb(compound.getWorldTransform().inverse() * probe_.getWorldTransform(), lo, hi);
            const ATTRIBUTE_ALIGNED16(btDbvtVolume) bounds = btDbvtVolume::FromMM(lo, hi);
            Leaves leaves(*this, compound);
            tree->collideTVNoStackAlloc(tree->m_root, bounds, stack_, leaves);
        } else {
            for (int i = 0; i < shape->getNumChildShapes(); ++i) Child(compound, i);
        }
    }

    void Child(const btCollisionObjectWrapper& compound, int index) {
        const auto* shape = static_cast<const btCompoundShape*>(compound.getCollisionShape());
        const btCollisionShape* child = shape->getChildShape(index);
        if (gCompoundChildShapePairCallback && !gCompoundChildShapePairCallback(probe_.getCollisionShape(), child)) return;
        const btTransform& childTrans = shape->getChildTransform(index);
        const btTransform childWorld = compound.getWorldTransform() * childTrans;
        btVector3 lo0, hi0, lo1, hi1;
        child->getAabb(childWorld, lo0, hi0);
        probe_.getCollisionShape()->getAabb(probe_.getWorldTransform(), lo1, hi1);
        if (!TestAabbAgainstAabb2(lo0, hi0, lo1, hi1)) return;
        btCollisionObjectWrapper wrap(&compound, child, compound.getCollisionObject(), childWorld, childTrans, -1, index);
        Test(wrap, BT_CONTACT_POINT_ALGORITHMS);
    }

    btCollisionWorld& world_;
    const btCollisionObject& probe_;
    QueryFilter filter_;
    btAlignedObjectArray<const btDbvtNode*>& stack_;
    std::vector<ColliderRecord*>& found_;
    btCollisionObjectWrapper probeWrap_;
};

}  // namespace

bool World::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                    bool triggers) {
    float length = direction.magnitude();
    float reach = std::min(maxDistance, kFarthestRay);
    if (length < 1e-6f || !(reach > 0)) return false;
    PrepareQuery(static_cast<std::uint32_t>(layerMask));
    Vector3 dir = direction / length;
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
    RayCallback cb(from, to, {static_cast<std::uint32_t>(layerMask), triggers});
    dynamics_->rayTest(from, to, cb);
    if (!cb.hasHit() || !cb.hit) return false;
    hit.point = FromBt(cb.m_hitPointWorld);
    hit.normal = FromBt(cb.m_hitNormalWorld.normalized());
    hit.distance = cb.m_closestHitFraction * reach;
    hit.collider = cb.hit->ref;
    return true;
}

void World::OverlapSphere(Vector3 center, float radius, int layerMask, bool triggers, std::vector<Collider*>& out) {
    out.clear();
    if (!(radius > 0)) return;
    PrepareQuery(static_cast<std::uint32_t>(layerMask));
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    overlapFound_.clear();
    Probe cb(*dynamics_, probe, {static_cast<std::uint32_t>(layerMask), triggers}, overlapStack_, overlapFound_);
    btVector3 lo, hi;
    sphere.getAabb(probe.getWorldTransform(), lo, hi);
    broadphase_->aabbTest(lo, hi, cb);
    std::sort(overlapFound_.begin(), overlapFound_.end(),
              [](const ColliderRecord* a, const ColliderRecord* b) { return a->id < b->id; });
    overlapFound_.erase(std::unique(overlapFound_.begin(), overlapFound_.end()), overlapFound_.end());
    for (ColliderRecord* r : overlapFound_)
        if (Collider* c = r->ref.get()) out.push_back(c);
}

}  // namespace platform::detail
