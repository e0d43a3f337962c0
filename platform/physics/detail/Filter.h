#pragma once
// Internal: which pairs of collision objects may touch, checked by Bullet's broadphase when a
// pair first overlaps, again before every narrow-phase test (settings change at run time), and
// per child shape inside compounds (colliders of one body may sit on different layers).
#include <btBulletDynamicsCommon.h>

#include <cstdint>

#include "platform/physics/detail/Records.h"

namespace platform::detail {

// The layer collision matrix, one for the process.
class LayerMatrix {
public:
    static bool Collide(int a, int b) { return (masks_[a & 31] >> (b & 31) & 1u) != 0; }
    static std::uint32_t MaskOf(int layer) { return masks_[layer & 31]; }
    static void Set(int a, int b, bool collide);
    static void Reset();
    // Grows on every change, so tags built from the matrix know to refresh.
    static unsigned long epoch() { return epoch_; }

private:
    static std::uint32_t masks_[32];
    static unsigned long epoch_;
};

// What the broadphase keeps a pair for: things that only change when an object is rebuilt
// (same body, static pairs, solid pairs without a simulated body).
bool MayEverTouch(const ObjectTag& a, const ObjectTag& b);
// The full test before each narrow-phase run: also layers and spring-joined bodies.
bool MayTouchNow(const ObjectTag& a, const ObjectTag& b);

class OverlapFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// Replaces the dispatcher's near callback: filtered pairs lose their contacts and are skipped.
void FilteredNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

// Installs the per-child layer test and the surface combine rules (process-wide Bullet hooks).
void InstallBulletHooks();
// Routes Bullet's allocator through the counter of PhysicsHeap.h (part of InstallBulletHooks).
void CountBulletHeap();

}  // namespace platform::detail
