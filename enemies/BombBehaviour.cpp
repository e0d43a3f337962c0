/*
 * Sets off an explosion from a component's own position and settings, freeing each body before
 * pushing it. Awake makes room in a list that all bombs share, and Explode refills that list from
 * a sphere query.
 */
#include "enemies/BombBehaviour.h"

#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace Code {

namespace {
// What an explosion reaches; its room is kept from one explosion to the next.
std::vector<platform::Collider*>& Found() {
    static std::vector<platform::Collider*> found;
    return found;
}
}  // namespace

void BombBehaviour::Awake() {
    constexpr std::size_t kRoomForReached = 128;  // made with the level, not in the blast
    // Reserving again at the same size does nothing, so many bombs in a level cost one allocation.
    Found().reserve(kRoomForReached);
}

void BombBehaviour::Explode() {
    const platform::Vector3 centre = transform().position();
    std::vector<platform::Collider*>& found = Found();
    platform::Physics::OverlapSphereNonAlloc(centre, radius, found, layerMask);
    for (platform::Collider* collider : found) {
        auto* body = collider->gameObject().GetComponent<platform::Rigidbody>();
        if (!body) continue;
        // Must come before the push: a body that is still kinematic would ignore the impulse and
        // stay parked.
        body->setIsKinematic(false);
        body->AddExplosionForce(force, centre, radius, upWardsModifier, platform::ForceMode::Impulse);
    }
}

void BombBehaviour::Reflect(platform::TypeBuilder<BombBehaviour>& t) {
    t.Field("layerMask", &BombBehaviour::layerMask)
        .Field("radius", &BombBehaviour::radius)
        .Field("force", &BombBehaviour::force)
        .Field("upWardsModifier", &BombBehaviour::upWardsModifier)
        .Method("Explode", &BombBehaviour::Explode);
}

}  // namespace Code
