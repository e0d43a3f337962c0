/*
 * Connects colliders to the physics world and describes their fields. Enabling a collider adds it
 * to the main world; disabling or destroying it removes it through record_, which is set only
 * while a world holds it, so a collider that has already left is not removed twice. Each shape's
 * Reflect starts from the base fields and adds its own.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/detail/World.h"
#include "platform/scene/SceneObject.h"

namespace platform {

Collider::~Collider() {
    // Covers destruction while still registered. The world to leave comes from the record, not
    // from Main().
    if (record_) record_->world->Remove(*this);
}

void Collider::OnEnable() { PhysicsWorld::Main().impl().Add(*this); }

void Collider::OnDisable() {
    if (record_) record_->world->Remove(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // Looked up from the transform on each call; no owner means a static collider and gives
    // nullptr.
    detail::BodyRecord* owner = detail::World::OwnerOf(transform());
    return owner ? owner->ref.get() : nullptr;
}

void Collider::Reflect(TypeBuilder<Collider>& t) {
    t.Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center)
        .Field("friction", &Collider::friction, Range{0, 1000})
        .Field("bounciness", &Collider::bounciness, Range{0, 1});
}

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) { t.Base<Collider>().Field("size", &BoxCollider::size, Range{0, 10000}); }

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
    t.Base<Collider>().Field("radius", &SphereCollider::radius, Range{0, 10000});
}

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
    t.Base<Collider>()
        .Field("radius", &CapsuleCollider::radius, Range{0, 10000})
        .Field("height", &CapsuleCollider::height, Range{0, 10000})
        .Field("direction", &CapsuleCollider::direction);
}

SceneObject& Collision::gameObject() const { return collider->gameObject(); }
Transform& Collision::transform() const { return collider->transform(); }

}  // namespace platform
