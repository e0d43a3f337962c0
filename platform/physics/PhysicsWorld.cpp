#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/detail/World.h"

#include <algorithm>
#include <bit>

#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsHeap.h"
#include "platform/scene/Scene.h"

namespace platform {

PhysicsWorld::PhysicsWorld() : world_(std::make_unique<detail::World>()) {}
PhysicsWorld::~PhysicsWorld() = default;

namespace {
void OnDormancy(SceneObject& root, bool dormant) { PhysicsWorld::Main().impl().SetDormant(root.transform(), dormant); }
}  // namespace

PhysicsWorld& PhysicsWorld::Main() {
    static PhysicsWorld world;
    // The scene's dormant parts of the level leave this world's step while they wait.
    static const bool hooked = (Scene::SetDormancyHooks(&OnDormancy, &Physics::CollidersReach), true);
    (void)hooked;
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
std::size_t PhysicsWorld::bodiesWoken() const { return world_->bodiesWoken(); }
std::size_t PhysicsWorld::dormantBodyCount() const { return world_->dormantBodyCount(); }

}  // namespace platform
