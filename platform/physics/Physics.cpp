/*
 * A static front for physics queries and world-wide settings. Queries reduce the trigger option to
 * a bool and go on to the main world; layer rules go to detail::LayerMatrix and gravity to
 * PhysicsSettings, so neither needs a world here. CollidersReach stands apart: it walks the
 * transform tree itself and measures each collider from its described shape.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/World.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace platform {
namespace {

bool queriesHitTriggers_ = true;

// Ignore fails both tests and gives false whatever the global flag says.
bool SeesTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers_);
}

}  // namespace

// Worked out when asked, not stored with the hit, so it names the body the collider moves with
// now.
Rigidbody* RaycastHit::rigidbody() const {
    Collider* c = collider.get();
    return c ? c->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
    // The body comes first: for a child collider of a compound this is the body's transform, not
    // that of the child that was hit.
    if (Rigidbody* b = rigidbody()) return &b->transform();
    Collider* c = collider.get();
    return c ? &c->transform() : nullptr;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return PhysicsWorld::Main().impl().Raycast(origin, direction, hit, maxDistance, layerMask, SeesTriggers(triggers));
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit ignored;
    return Raycast(origin, direction, ignored, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    PhysicsWorld::Main().impl().OverlapSphere(center, radius, layerMask, SeesTriggers(triggers), out);
    return out;
}

int Physics::OverlapSphereNonAlloc(Vector3 center, float radius, std::vector<Collider*>& results, int layerMask,
                                   QueryTriggerInteraction triggers) {
    PhysicsWorld::Main().impl().OverlapSphere(center, radius, layerMask, SeesTriggers(triggers), results);
    return static_cast<int>(results.size());
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("IgnoreLayerCollision: layers are 0..31, got " + std::to_string(a) + " and " + std::to_string(b));
        return;
    }
    // The matrix holds whether two layers collide, the opposite of this flag, so both this call
    // and the getter invert it.
    detail::LayerMatrix::Set(a, b, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    // Layers outside the range count as not ignored, and unlike the setter this logs nothing.
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return !detail::LayerMatrix::Collide(a, b);
}

void Physics::ResetLayerCollisionMatrix() { detail::LayerMatrix::Reset(); }

Vector3 Physics::gravity() { return PhysicsSettings::gravity(); }
void Physics::setGravity(Vector3 g) { PhysicsSettings::setGravity(g); }

bool Physics::queriesHitTriggers() { return queriesHitTriggers_; }
void Physics::setQueriesHitTriggers(bool value) { queriesHitTriggers_ = value; }

namespace {
// The radius of a sphere round the shape's centre that holds it at any turn.
float BoundingRadius(const ShapeDesc& d, Vector3 scale) {
    // Absolute values, because a mirrored object has negative scale: (-3, 1, 2) gives 3.
    const float widest = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    switch (d.kind) {
        // Half the diagonal of the scaled box: size (1, 2, 2) at scale 1 gives 0.5 * 3 = 1.5.
        case ShapeKind::Box: return 0.5f * Vector3{d.size.x * scale.x, d.size.y * scale.y, d.size.z * scale.z}.magnitude();
        case ShapeKind::Sphere: return d.size.x * widest;
        // Half the height reaches the tip of a cap. The max covers a height below twice the
        // radius: radius 0.5 and height 0.6 give 0.5, not 0.3.
        case ShapeKind::Capsule: return std::max(d.size.x, 0.5f * d.size.y) * widest;
    }
    return 0;
}

void AddReach(const Transform& t, Vector3 from, float& reach) {
    for (const auto& c : t.gameObject().components()) {
        // Collider's constructor sets this role, which is what makes the static_cast below valid.
        if (c->physicsRole() != Component::PhysicsRole::Collider) continue;
        const auto* col = static_cast<const Collider*>(c.get());
        const float r = BoundingRadius(col->Describe(), t.lossyScale());
        // The farthest point of the bounding sphere: a centre 3 away with radius 1.5 reaches 4.5.
        reach = std::max(reach, Vector3::Distance(t.TransformPoint(col->center), from) + r);
    }
    for (const Transform* child : t.children()) AddReach(*child, from, reach);
}
}  // namespace

float Physics::CollidersReach(const Transform& pivot) {
    float reach = 0;
    AddReach(pivot, pivot.position(), reach);
    return reach;
}

}  // namespace platform
