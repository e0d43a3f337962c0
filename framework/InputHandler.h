#pragma once
// Copies the touch library's finger events into the shared UserInput asset, so that others can
// read the latest touch without subscribing themselves; resets it at every boot.
#include "framework/DataBehaviour.h"
#include "framework/UserData.h"
#include "framework/UserInput.h"
#include "platform/core/Vector.h"
#include "platform/touch/Finger.h"

namespace Mirel {

class InputHandler : public DataBehaviour<> {
public:
    // Must be the same asset as GameConfig.userInput: the main menu reads the touch through it.
    platform::Ref<SOCodes::UserInput> input;

    // The main camera's screen-to-viewport conversion. The game's main camera renders to the
    // whole screen, so a pixel maps to pixel / screen size (0..1, origin bottom left).
    static platform::Vector2 ScreenToViewport(platform::Vector2 screenPoint);

    static void Reflect(platform::TypeBuilder<InputHandler>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void TactorOnOnFingerDown(const platform::Finger& finger);
    void TactorOnOnFingerUp(const platform::Finger& finger);
    // Runs every frame a finger touches and in the frame it lifts, between down and up.
    void TactorOnOnFingerUpdate(const platform::Finger& finger);
    void BootGame(const UserData& obj);
};

}  // namespace Mirel
