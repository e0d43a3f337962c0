/*
 * Writes the body's whole velocity from the stick each step instead of adding to it, so speed
 * gained from gravity or contacts since the last step is dropped.
 */
#include "level_behaviours/JoystickController.h"

#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Joystick.h"

namespace Code::Utils {

void JoystickController::Awake() {
    rb = GetComponent<platform::Rigidbody>();
    // Looked up once; Move reuses this reference every step.
    joystick = gameObject().scene().FindFirstObjectOfType<platform::Joystick>();
}

void JoystickController::FixedUpdate() { Move(); }

void JoystickController::Move() {
    rb->setVelocity({joystick->Horizontal() * speed, 0, joystick->Vertical() * speed});
}

void JoystickController::Reflect(platform::TypeBuilder<JoystickController>& t) {
    t.Field("speed", &JoystickController::speed).Method("Move", &JoystickController::Move);
}

}  // namespace Code::Utils
