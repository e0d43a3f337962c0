/*
 * Narrows colliding pairs in stages. OverlapFilter admits a pair on bodies and triggers alone,
 * FilteredNearCallback adds layers and joined bodies before passing it to Bullet's default
 * callback, and ChildShapesMayTouch repeats the layer test per compound child. The first two read
 * layer bits copied into ObjectTag, while the child test reads LayerMatrix directly, so a matrix
 * change reaches the tags only once the epoch makes the sync refresh them.
 */
#include "platform/physics/detail/Filter.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>

namespace platform::detail {

std::uint32_t LayerMatrix::masks_[32] = {
    ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u,
    ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u};
// Starts above the 0 of a new ColliderRecord's filterEpoch, so a fresh record counts as out of
// date.
unsigned long LayerMatrix::epoch_ = 1;

void LayerMatrix::Set(int a, int b, bool collide) {
    // Out-of-range layers wrap: 33 becomes 1 and -1 becomes 31.
    a &= 31;
    b &= 31;
    // Both rows are written because Collide(a, b) reads only a's row. Set(1, 3, false) clears bit
    // 3 of row 1 and bit 1 of row 3.
    if (collide) {
        masks_[a] |= 1u << b;
        masks_[b] |= 1u << a;
    } else {
        masks_[a] &= ~(1u << b);
        masks_[b] &= ~(1u << a);
    }
    ++epoch_;
}

void LayerMatrix::Reset() {
    std::fill(std::begin(masks_), std::end(masks_), ~0u);
    ++epoch_;
}

bool MayEverTouch(const ObjectTag& a, const ObjectTag& b) {
    if (a.body && a.body == b.body) return false;  // parts of one body
    if (!a.body && !b.body) return false;          // two static colliders
    bool aMoves = a.body && !a.body->kinematic;
    bool bMoves = b.body && !b.body->kinematic;
    // Solid contacts need a simulated body; triggers report against kinematic and static too.
    return a.trigger || b.trigger || aMoves || bMoves;
}

bool MayTouchNow(const ObjectTag& a, const ObjectTag& b) {
    if (!MayEverTouch(a, b)) return false;
    // A body's tag ORs the bits of its solids, so passing means only that some child may collide;
    // a body without solids has no bits and fails.
    if ((a.layerBits & b.collideMask) == 0 || (b.layerBits & a.collideMask) == 0) return false;
    if (a.body && b.body) {
        // Only a's list is searched, so a joint has to be listed on both bodies to hold for either
        // order of the pair.
        const auto& j = a.body->joined;
        if (std::find(j.begin(), j.end(), b.body) != j.end()) return false;
    }
    return true;
}

bool OverlapFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const ObjectTag* a = TagOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const ObjectTag* b = TagOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    return a && b && MayEverTouch(*a, *b);
}

void FilteredNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const ObjectTag* a = TagOf(static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject));
    const ObjectTag* b = TagOf(static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject));
    if (!a || !b || !MayTouchNow(*a, *b)) {
        // The pair stays in the cache with its algorithm, whose old contact points would otherwise
        // still reach the solver.
        if (pair.m_algorithm) {
            btManifoldArray manifolds;
            pair.m_algorithm->getAllContactManifolds(manifolds);
            for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
        }
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

namespace {

// Called for each child of a compound against the other side's shape (or child).
bool ChildShapesMayTouch(const btCollisionShape* s0, const btCollisionShape* s1) {
    // Must come before the record test: a retired shape has a null user pointer and would pass
    // there as a query shape.
    if (s0->getUserIndex() == kRetiredShape || s1->getUserIndex() == kRetiredShape) return false;
    const ColliderRecord* a = RecordOf(s0);
    const ColliderRecord* b = RecordOf(s1);
    if (!a || !b) return true;  // a query shape, or a compound itself
    return LayerMatrix::Collide(a->values.layer, b->values.layer);
}

// Surfaces combine by their average, as designers expect from common engines.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    // Bullet's default multiplies instead: 0.2 against 0.6 gives 0.4 here, not 0.12.
    return (a->getFriction() + b->getFriction()) * 0.5f;
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * 0.5f;
}

}  // namespace

void InstallBulletHooks() {
    CountBulletHeap();
    // Bullet has separate hooks for a compound against a single shape and against another
    // compound; Probe in Queries.cpp calls the first one too.
    gCompoundChildShapePairCallback = &ChildShapesMayTouch;
    gCompoundCompoundChildShapePairCallback = &ChildShapesMayTouch;
    gCalculateCombinedFrictionCallback = &AverageFriction;
    gCalculateCombinedRestitutionCallback = &AverageRestitution;
}

}  // namespace platform::detail
