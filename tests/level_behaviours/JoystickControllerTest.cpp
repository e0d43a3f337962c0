/*
 * Checks that JoystickController sets a body's velocity from an on-screen stick: the stick's x
 * becomes x, its y becomes z, and both are multiplied by speed. Hold sends the stick a pointer
 * press at a computed screen point, and the controller reads the stick at the next Step. The
 * fixture never hands the stick to the controller, which has to find it by itself.
 */
#include "level_behaviours/JoystickController.h"

#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectLayout.h"

using bt_test::ExpectNear;
using platform::Vector2;
using platform::Vector3;

namespace {

class JoystickControllers : public bt_test::PhysicsScene {
protected:
    void SetUp() override {
        PhysicsScene::SetUp();
        platform::SceneObject* o = scene.CreateObject("Stick");
        auto* layout = o->AddComponent<platform::RectLayout>();
        layout->anchorMin = layout->anchorMax = {0, 0};
        layout->offsetMax = {300, 300};
        stick = o->AddComponent<platform::Joystick>();
        rb = Body("Rider", {0, 0, 0});
        controller = rb->gameObject().AddComponent<Code::Utils::JoystickController>();
        controller->speed = 3;
    }
    // Holds the stick at `input` (each -1..1) of its reach.
    void Hold(Vector2 input) {
        platform::Rect r = platform::RectLayout::ScreenRectOf(stick->gameObject());
        platform::PointerEventData e;
        // In a square of 300 centred on 150, 150, an input of 0.5, -0.15 presses at 225, 127.5.
        e.position = r.center() + Vector2{input.x * r.size().x / 2, input.y * r.size().y / 2};
        stick->OnPointerDown(e);
    }
    platform::Joystick* stick = nullptr;
    platform::Rigidbody* rb = nullptr;
    Code::Utils::JoystickController* controller = nullptr;
};

TEST_F(JoystickControllers, SetsTheGroundVelocityFromTheStickEveryStep) {
    // Leftover motion that must be replaced, not added to: the upward 5 has to be gone after one
    // step.
    rb->setVelocity({0, 5, 1});
    Hold({0.5f, -0.15f});
    Step();
    ExpectNear(rb->velocity(), {1.5f, 0, -0.45f});
    // Snapping is the stick's own: the controller reads its snapped values (a push 17 degrees
    // off the horizontal snaps to straight along x).
    stick->snapX = stick->snapY = true;
    // The finger is still down from the earlier Hold, so the new snapping applies without another
    // press.
    Step();
    ExpectNear(rb->velocity(), {3, 0, 0});
}

TEST_F(JoystickControllers, ReleasingTheStickStopsTheBodyAtTheNextStep) {
    Hold({1, 0});
    Step();
    ExpectNear(rb->velocity(), {3, 0, 0});
    platform::PointerEventData e;
    stick->OnPointerUp(e);
    Step();
    ExpectNear(rb->velocity(), Vector3::zero());
}

TEST_F(JoystickControllers, IsReachedAsTheOneInstance) {
    EXPECT_EQ(Code::Utils::JoystickController::Instance(), controller);
}

}  // namespace
