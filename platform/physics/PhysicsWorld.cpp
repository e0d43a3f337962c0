#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/detail/World.h"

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

void PhysicsWorld::Reserve(std::size_t bodies, std::size_t colliders) { world_->Reserve(bodies, colliders); }

std::size_t PhysicsWorld::bodyCount() const { return world_->bodyCount(); }
std::size_t PhysicsWorld::colliderCount() const { return world_->colliderCount(); }
std::size_t PhysicsWorld::contactCount() const { return world_->contactCount(); }

}  // namespace platform
