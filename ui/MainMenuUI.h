#pragma once
// The main menu: shown from the boot until play starts, with the level number; a finger lift on
// the lower 70 % of the screen (or the play button) starts play.
#include "framework/DataBehaviour.h"
#include "framework/DataContainer.h"
#include "framework/UserData.h"
#include "platform/touch/Finger.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Text.h"

namespace Code {

class MainMenuUI : public Mirel::DataBehaviour<> {
public:
    platform::Ref<platform::Panel> mainMenuPanel;  // the menu's root
    platform::Ref<platform::Text> levelText;

    // Raises StartGame; no guard of its own (the play button is bound to it).
    void PlayButtonClick();

    // Lifts at or above this viewport height don't start play.
    static constexpr float kTapAreaTop = 0.7f;

    static void Reflect(platform::TypeBuilder<MainMenuUI>& t);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void BootGame(const Mirel::UserData& obj);
    void StartGame(const Mirel::DataContainer& obj);
    // Subscribed to the finger lift: starts play for a lift below kTapAreaTop, in Boot, not over UI.
    void TactorOnOnFingerDown(const platform::Finger& finger);
};

}  // namespace Code
