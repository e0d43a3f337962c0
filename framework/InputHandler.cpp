/*
 * Listens to the finger events while enabled and writes the latest touch into the shared input
 * asset, overwriting what was there. The asset holds one touch, so with several fingers the last
 * event handled wins. A boot event puts the asset back to its defaults.
 */
#include "framework/InputHandler.h"

#include "framework/MirelEvents.h"
#include "platform/touch/Touch.h"

namespace Mirel {

platform::Vector2 InputHandler::ScreenToViewport(platform::Vector2 screenPoint) {
    // On a 1080 by 1920 screen the point (540, 480) gives (0.5, 0.25).
    platform::Vector2 screen = platform::Touch::ScreenSize();
    return {screenPoint.x / screen.x, screenPoint.y / screen.y};
}

void InputHandler::OnEnable() {
    platform::Touch::OnFingerUpdate.Subscribe(this, &InputHandler::TactorOnOnFingerUpdate);
    platform::Touch::OnFingerDown.Subscribe(this, &InputHandler::TactorOnOnFingerDown);
    platform::Touch::OnFingerUp.Subscribe(this, &InputHandler::TactorOnOnFingerUp);
    MirelEvents::OnBootGame.Subscribe(this, &InputHandler::BootGame);
}

// Mirrors OnEnable entry by entry; the bus lists outlive a scene reload and would otherwise keep a
// handler of this object.
void InputHandler::OnDisable() {
    platform::Touch::OnFingerUpdate.Unsubscribe(this, &InputHandler::TactorOnOnFingerUpdate);
    platform::Touch::OnFingerDown.Unsubscribe(this, &InputHandler::TactorOnOnFingerDown);
    platform::Touch::OnFingerUp.Unsubscribe(this, &InputHandler::TactorOnOnFingerUp);
    MirelEvents::OnBootGame.Unsubscribe(this, &InputHandler::BootGame);
}

void InputHandler::BootGame(const UserData&) { input->SetDefaults(); }

void InputHandler::TactorOnOnFingerDown(const platform::Finger&) { input->fingerDown = true; }

void InputHandler::TactorOnOnFingerUp(const platform::Finger&) { input->fingerDown = false; }

void InputHandler::TactorOnOnFingerUpdate(const platform::Finger& finger) {
    // True only in the first frame of a touch: set without lastSet gives true, and the next frame,
    // with both set, turns it false even though the finger is still down.
    input->fingerDown = finger.set && !finger.lastSet;
    input->fingerScreenPoint = finger.screenPosition;
    input->fingerViewPortPoint = ScreenToViewport(finger.screenPosition);
    input->screenDelta = finger.ScaledDelta();
}

void InputHandler::Reflect(platform::TypeBuilder<InputHandler>& t) {
    t.Base<DataBehaviour<>>().Field("input", &InputHandler::input);
}

}  // namespace Mirel
