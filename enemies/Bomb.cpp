/*
 * Pushes nearby rigid bodies away from a point with one impulse per collider found. The public
 * overloads differ only in what they let the caller choose: each fills in all layers or no list
 * where its signature lacks them, then hands over to the one Push, which runs a sphere query and
 * walks the result.
 */
#include "enemies/Bomb.h"

#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"

namespace Code {

namespace {
// The shared law; `bodies` (when given) collects every push.
void Push(platform::Vector3 position, float radius, float explosionForce, float upwardsModifier,
          platform::LayerMask layerMask, std::vector<platform::Ref<platform::Rigidbody>>* bodies) {
    // Emptied before the query, so a reused list never keeps pushes from an earlier explosion,
    // even when this one reaches nothing.
    if (bodies) bodies->clear();
    // One list serves every overload, so Push must not be entered again while the loop below walks
    // it.
    static std::vector<platform::Collider*> found;  // room kept from the last explosion
    platform::Physics::OverlapSphereNonAlloc(position, radius, found, layerMask);
    for (platform::Collider* collider : found) {
        // Only a body on the collider's own object: a part of a bigger body is left alone.
        auto* body = collider->gameObject().GetComponent<platform::Rigidbody>();
        if (!body) continue;
        body->AddExplosionForce(explosionForce, position, radius, upwardsModifier, platform::ForceMode::Impulse);
        // Kept as a Ref, which tests false once its body is destroyed.
        if (bodies) bodies->emplace_back(body);
    }
}
}  // namespace

void Bomb::Explode(platform::Vector3 position, float radius, float explosionForce, float upwardsModifier) {
    Push(position, radius, explosionForce, upwardsModifier, platform::LayerMask::Everything(), nullptr);
}

void Bomb::Explode(platform::Vector3 position, float radius, float explosionForce, float upwardsModifier,
                   platform::LayerMask layerMask) {
    Push(position, radius, explosionForce, upwardsModifier, layerMask, nullptr);
}

void Bomb::Explode(platform::Vector3 position, float radius, float explosionForce, float upwardsModifier,
                   std::vector<platform::Ref<platform::Rigidbody>>& bodies) {
    Push(position, radius, explosionForce, upwardsModifier, platform::LayerMask::Everything(), &bodies);
}

void Bomb::Explode(platform::Vector3 position, float radius, float explosionForce, float upwardsModifier,
                   platform::LayerMask layerMask, std::vector<platform::Ref<platform::Rigidbody>>& bodies) {
    Push(position, radius, explosionForce, upwardsModifier, layerMask, &bodies);
}

}  // namespace Code
