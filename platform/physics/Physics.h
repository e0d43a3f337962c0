#pragma once
// Queries of the physics world and its world-wide settings. Queries see every enabled collider
// as it stands now (moves made by code since the last step included). Triggers are included
// unless asked otherwise (queriesHitTriggers, or QueryTriggerInteraction::Ignore). A ray that
// starts inside a collider does not hit that collider.
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/Object.h"

namespace platform {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point;          // world position where the ray meets the surface
    Vector3 normal;         // surface normal there
    float distance = 0;     // from the ray's origin to `point`
    Ref<Collider> collider;

    Rigidbody* rigidbody() const;   // the hit collider's body, or nullptr
    Transform* transform() const;   // the hit collider's transform (its body's when it has one)
};

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

class Physics {
public:
    static constexpr int AllLayers = ~0;

    // The first collider along the ray within maxDistance on a layer of `layerMask`.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity, int layerMask = AllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                        int layerMask = AllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider on a layer of `layerMask` that touches or lies inside the sphere, each once,
    // in the order the colliders were enabled. Valid until the end of the frame.
    static std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask = AllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The same into `results`, emptied first; returns how many. The list keeps its room, so a
    // query made every frame allocates nothing once the list has grown.
    static int OverlapSphereNonAlloc(Vector3 center, float radius, std::vector<Collider*>& results,
                                     int layerMask = AllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // The layer collision matrix: colliders on layers a and b pass through each other when ignored.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    // Every layer collides with every layer again.
    static void ResetLayerCollisionMatrix();

    // Gravity of the world (PhysicsSettings), applied at every step.
    // How far from `pivot`'s position the colliders on it and below reach, switched on or not
    // (bounds at their present poses and scales); 0 with none.
    static float CollidersReach(const Transform& pivot);

    static Vector3 gravity();
    static void setGravity(Vector3 g);

    // Whether queries see triggers when they don't say (true by default).
    static bool queriesHitTriggers();
    static void setQueriesHitTriggers(bool value);
};

}  // namespace platform
