#pragma once
// The end screen: opens one second after the level ends with the win or the fail group and
// offers next and retry (which the game controller accepts only after the end).
#include "framework/DataBehaviour.h"
#include "framework/DataContainer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Text.h"
#include "ui/GlobalUI.h"

namespace Code {

class EndGameUI : public Mirel::DataBehaviour<> {
public:
    platform::Ref<GlobalUI> globalUI;               // authored; the end screen does not use it
    platform::Ref<platform::Image> darkBackground;  // dims the level behind the screen
    platform::Ref<platform::Panel> endGameContent;  // the screen's root
    platform::Ref<platform::Panel> winGroup;
    platform::Ref<platform::Panel> failGroup;
    platform::Ref<platform::Button> retryButton;
    platform::Ref<platform::Button> nextLevelButton;
    platform::Ref<platform::Text> levelCompleteText;

    static constexpr float kOpenDelay = 1.0f;        // seconds from the end to the screen
    static constexpr float kBackgroundAlpha = 0.9f;  // how dark the background gets
    static constexpr float kFadeDuration = 0.2f;

    static void Reflect(platform::TypeBuilder<EndGameUI>& t);

protected:
    // Hides the screen and wires the buttons.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Each button gets exactly one run-time listener: ours.
    void ButtonsInit();
    // OnEndGame: opens the screen kOpenDelay later with a copy of the container.
    void ShowEndGroup(const Mirel::DataContainer& obj);
    void OpenWinOrFailGroup(const Mirel::DataContainer& obj);
    void WinUiOpenAnimation();
    void FailUiOpenAnimation();
    // Snaps the background transparent and darkens it to kBackgroundAlpha over kFadeDuration.
    void OpenFade();
    void RetryButtonClick();
    void NextLevelButtonClick();
};

}  // namespace Code
