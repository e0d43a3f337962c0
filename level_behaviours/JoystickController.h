#pragma once
// Steers its own rigid body on the ground plane with the on-screen joystick: every physics step
// the body's velocity becomes (Horizontal, 0, Vertical) times `speed` in world axes, so it stops
// as soon as the stick is let go. The joystick must be in the scene when this is created.
#include "framework/DataBehaviour.h"
#include "platform/scene/Object.h"
#include "platform/scene/Registry.h"

namespace platform {
class Joystick;
class Rigidbody;
}  // namespace platform

namespace Code::Utils {

class JoystickController : public Mirel::DataBehaviour<JoystickController> {
private:
    platform::Ref<platform::Joystick> joystick;
    platform::Ref<platform::Rigidbody> rb;

public:
    float speed = 2;

    // Takes its own rigid body and the first joystick of the scene.
    void Awake() override;
    // Every physics step: Move().
    void FixedUpdate() override;
    // One velocity update from the stick.
    void Move();

    static void Reflect(platform::TypeBuilder<JoystickController>& t);
};

}  // namespace Code::Utils
