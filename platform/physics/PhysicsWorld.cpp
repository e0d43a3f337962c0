#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/detail/World.h"

#include <algorithm>
#include <bit>

#include "platform/physics/PhysicsHeap.h"

namespace platform {

PhysicsWorld::PhysicsWorld() : world_(std::make_unique<detail::World>()) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Main() {
    static PhysicsWorld world;
    return world;
}

void PhysicsWorld::Reset() { world_->Reset(); }

void PhysicsWorld::Step(Scene&, float dt) { world_->Step(dt); }

void PhysicsWorld::Sync() { world_->Sync(); }

void PhysicsWorld::Reserve(std::size_t bodies, std::size_t colliders) {
    world_->Reserve(bodies, colliders);
    // Bullet's own lists for the level with these joining: pairs, islands, contact lists, a
    // compound's children, each growing by doubling to a few hundred bytes a body.
    constexpr std::size_t kBytesPerBody = 256;
    const std::size_t all = world_->bodyCount() + world_->colliderCount() + bodies + colliders;
    ReservePhysicsHeap(std::bit_ceil(kBytesPerBody * std::max<std::size_t>(all, 1)), 6);
}

std::size_t PhysicsWorld::bodyCount() const { return world_->bodyCount(); }
std::size_t PhysicsWorld::colliderCount() const { return world_->colliderCount(); }
std::size_t PhysicsWorld::contactCount() const { return world_->contactCount(); }

}  // namespace platform
