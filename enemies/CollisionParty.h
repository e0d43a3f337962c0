#pragma once
// The scene object that stands for the other party of a collision: the object of the body its
// collider moves with, or the collider's own object when it has no body. A ball whose collider
// sits on a child still counts as the ball.
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"

namespace Code {

inline platform::SceneObject& OtherParty(const platform::Collision& collision) {
    if (platform::Rigidbody* body = collision.rigidbody.get()) return body->gameObject();
    return collision.gameObject();
}

}  // namespace Code
