#pragma once
// The base of the box, sphere and capsule colliders. A collider moves with the nearest
// enabled Rigidbody on its own object or an ancestor; with none it is static (code may still
// move it). A trigger never pushes: it only reports OnTriggerEnter/Exit, and only against
// colliders where at least one side moves with a rigid body. Colliders of one body on child
// objects form one compound shape. Shape sizes follow the object's world scale every step.
#include "platform/core/Vector.h"
#include "platform/scene/Component.h"
#include "platform/scene/Registry.h"

namespace platform {

class Rigidbody;
namespace detail {
struct ColliderRecord;
class World;
}

// Shape kinds and their authored (unscaled) sizes, as the physics world reads them.
enum class ShapeKind { Box, Sphere, Capsule };
enum class CapsuleDirection { X, Y, Z };
template <>
struct EnumNames<CapsuleDirection> {
    static constexpr const char* names[] = {"X", "Y", "Z"};
};

struct ShapeDesc {
    ShapeKind kind = ShapeKind::Box;
    Vector3 size;      // box: full size; sphere: x = radius; capsule: x = radius, y = height
    CapsuleDirection direction = CapsuleDirection::Y;
    bool operator==(const ShapeDesc&) const = default;
};

class Collider : public Component {
public:
    Collider() { physicsRole_ = PhysicsRole::Collider; }
    ~Collider() override;

    // Reports contacts as trigger moments and never pushes.
    bool isTrigger = false;
    // Offset of the shape in the object's local space.
    Vector3 center;
    // Surface of the body (a body with several colliders takes its first one's values).
    float friction = 0.6f;
    float bounciness = 0.0f;

    // The body this collider moves with: the nearest enabled Rigidbody on this object or above.
    Rigidbody* attachedRigidbody() const;
    // The shape as authored, before scaling.
    virtual ShapeDesc Describe() const = 0;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Collider>& t);

private:
    friend class detail::World;
    detail::ColliderRecord* record_ = nullptr;  // set while the physics world holds this collider
};

}  // namespace platform
