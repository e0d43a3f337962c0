// Ray casts and overlap tests against the world as the scene stands now.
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

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const btCollisionObject* probe, QueryFilter f, std::vector<ColliderRecord*>& found)
        : probe(probe), filter(f), found(found) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Object(proxy); }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // The wrapper of a compound's child carries the child's shape.
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == probe ? w1 : w0;
        ColliderRecord* rec = RecordOf(other->getCollisionShape());
        if (filter.Collider(rec)) found.push_back(rec);
        return 0;
    }
    const btCollisionObject* probe;
    QueryFilter filter;
    std::vector<ColliderRecord*>& found;
};

}  // namespace

bool World::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                    bool triggers) {
    float length = direction.magnitude();
    float reach = std::min(maxDistance, kFarthestRay);
    if (length < 1e-6f || !(reach > 0)) return false;
    PrepareQuery();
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
    PrepareQuery();
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    overlapFound_.clear();
    OverlapCallback cb(&probe, {static_cast<std::uint32_t>(layerMask), triggers}, overlapFound_);
    dynamics_->contactTest(&probe, cb);
    std::sort(cb.found.begin(), cb.found.end(),
              [](const ColliderRecord* a, const ColliderRecord* b) { return a->id < b->id; });
    cb.found.erase(std::unique(cb.found.begin(), cb.found.end()), cb.found.end());
    for (ColliderRecord* r : cb.found)
        if (Collider* c = r->ref.get()) out.push_back(c);
}

}  // namespace platform::detail
