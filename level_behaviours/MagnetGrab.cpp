/*
 * Applies one pull to the bodies an overlap query finds. The public Grab forms all end in Pull and
 * differ in what they hand it: all layers or a given mask, and null or a list to fill.
 */
#include "level_behaviours/MagnetGrab.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"

namespace {

void Pull(platform::Vector3 position, float radius, float strength, platform::LayerMask layerMask,
          platform::ForceMode mode, std::vector<platform::Rigidbody*>* pulled) {
    // Emptied before the query, so a pull that finds nothing leaves an empty list, not the last
    // one's bodies.
    if (pulled) pulled->clear();
    // A magnet pulls every frame: the hits go into room kept from the last pull.
    static std::vector<platform::Collider*> found;
    // The buffer is shared by all magnets, so its contents hold only until the next pull.
    platform::Physics::OverlapSphereNonAlloc(position, radius, found, layerMask);
    for (platform::Collider* collider : found) {
        auto* body = collider->gameObject().GetComponent<platform::Rigidbody>();
        if (!body) continue;
        const platform::Vector3 d = position - body->position();
        // With d = (3, 0, 0) and strength 2 the vector is 6 along x; a body at the centre gets
        // zero.
        body->AddForce(d.normalized() * (d.magnitude() * strength), mode);
        if (pulled) pulled->push_back(body);
    }
}

}  // namespace

void Magnet::Grab(platform::Vector3 position, float radius, float grabForce) const {
    Pull(position, radius, grabForce, platform::LayerMask::Everything(), forceMode, nullptr);
}

void Magnet::Grab(platform::Vector3 position, float radius, float grabForce, platform::LayerMask layerMask) const {
    Pull(position, radius, grabForce, layerMask, forceMode, nullptr);
}

void Magnet::Grab(platform::Vector3 position, float radius, float grabForce,
                  std::vector<platform::Rigidbody*>& bodies) const {
    Pull(position, radius, grabForce, platform::LayerMask::Everything(), forceMode, &bodies);
}

void Magnet::Grab(platform::Vector3 position, float radius, float grabForce, platform::LayerMask layerMask,
                  std::vector<platform::Rigidbody*>& bodies) const {
    Pull(position, radius, grabForce, layerMask, forceMode, &bodies);
}
