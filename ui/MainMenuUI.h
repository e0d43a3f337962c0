#pragma once
// The main menu: shown from the boot until play starts, with the level number; a finger lift on
// the lower 70 % of the screen (or the play button) starts play, once the menu is up.
#include <optional>
#include <vector>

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
    // Seconds (real time) from the menu being shown to its taking a tap: the screen's fade-in
    // after a load. A click still coming from the end screen's buttons must not start play.
    float tapToPlayDelay = 0.35f;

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
    // Subscribed to the finger lift: starts play for a lift below kTapAreaTop, in Boot, not over
    // UI, of a finger that came down while the menu was up.
    void TactorOnOnFingerDown(const platform::Finger& finger);
    // Subscribed to the finger touch: notes the fingers that came down while the menu was up.
    void NoteFingerDown(const platform::Finger& finger);
    bool MenuUp() const;

    std::optional<float> shownAt_;           // real time the menu was shown; nothing while hidden
    std::vector<int> fingersDownWhileUp_;    // finger indexes
};

}  // namespace Code
