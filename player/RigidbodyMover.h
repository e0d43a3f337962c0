#pragma once
// Walks the player character forward every physics step, keeps it on the ground below it and
// tells the animator how fast it goes ("speed").
#include <memory>

#include "framework/DataBehaviour.h"
#include "platform/scene/Object.h"
#include "platform/scene/Registry.h"
#include "utils/VelocityUtil.h"

namespace platform {
class Animator;
class Rigidbody;
}  // namespace platform

namespace Code {

class RigidbodyMover : public Mirel::DataBehaviour<> {
public:
    // Takes the body and the animator of its own object and starts measuring its transform.
    void Awake() override;
    // Keeps to the ground below, reports the speed, and walks unless the player waits.
    void FixedUpdate() override;

    static void Reflect(platform::TypeBuilder<RigidbodyMover>& t);

private:
    platform::Ref<platform::Rigidbody> rb;  // kept; walking moves the transform, not the body

public:
    float speed = 5;  // forward walking speed in units per second; 0 once play has ended

private:
    platform::Ref<platform::Animator> animator;              // receives the "speed" float
    std::unique_ptr<Mirel::Utils::VelocityUtil> velocityUtil;  // measures the walking speed
};

}  // namespace Code
