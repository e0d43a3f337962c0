/*
 * Turns the end-of-level event into a result screen: after a delay it shows the root, picks the
 * win or fail group from the container's state and darkens the background. The buttons carry out
 * nothing themselves; they raise restart and next-level events on the bus. The bus is listened to
 * only while the component is enabled, whereas the buttons are wired in Awake.
 */
#include "ui/EndGameUI.h"

#include <string>

#include "framework/MirelEvents.h"
#include "platform/tween/Tweening.h"

namespace Code {

using Mirel::MirelEvents;

void EndGameUI::Awake() {
    endGameContent->Hide();
    ButtonsInit();
}

void EndGameUI::ButtonsInit() {
    // The listeners hold a checked reference instead of a bare pointer, so a click that arrives
    // after this component is gone does nothing.
    platform::Ref<EndGameUI> self(this);
    // Clearing first means that running this again can't leave two listeners, which would raise
    // the event twice for one click.
    retryButton->onClick.RemoveAllListeners();
    retryButton->onClick.AddListener(this, [self] {
        if (self) self->RetryButtonClick();
    });
    nextLevelButton->onClick.RemoveAllListeners();
    nextLevelButton->onClick.AddListener(this, [self] {
        if (self) self->NextLevelButtonClick();
    });
}

void EndGameUI::OnEnable() { MirelEvents::OnEndGame.Subscribe(this, &EndGameUI::ShowEndGroup); }

void EndGameUI::OnDisable() { MirelEvents::OnEndGame.Unsubscribe(this, &EndGameUI::ShowEndGroup); }

void EndGameUI::ShowEndGroup(const Mirel::DataContainer& obj) {
    platform::Ref<EndGameUI> self(this);
    // The container is captured by value because the reference passed in need not outlive this
    // call, while the callback runs a second later.
    platform::After(this, kOpenDelay, [self, container = obj] {
        if (self) self->OpenWinOrFailGroup(container);
    });
}

void EndGameUI::OpenWinOrFailGroup(const Mirel::DataContainer& obj) {
    endGameContent->Show();
    bool won = Mirel::StateOf(obj);
    // Both groups are set on each opening, so the one shown by an earlier end is switched off.
    winGroup->SetActive(won);
    failGroup->SetActive(!won);
    if (won)
        WinUiOpenAnimation();
    else
        FailUiOpenAnimation();
}

void EndGameUI::WinUiOpenAnimation() {
    // Read before any next-level advance, so it names the level just won.
    long long shown = static_cast<long long>(Data()->levelsData->LevelNo()) + 1;
    // The saved number counts from zero: 0 reads as LEVEL 1.
    levelCompleteText->SetText("LEVEL " + std::to_string(shown) + "\nCOMPLETE");
    OpenFade();
}

void EndGameUI::FailUiOpenAnimation() { OpenFade(); }

void EndGameUI::OpenFade() {
    platform::Image& background = *darkBackground;
    platform::Ref<platform::Image> target(&background);
    auto get = [target] { return target->color(); };
    auto set = [target](platform::Color c) { target->setColor(c); };
    // Both start together: the zero-length fade snaps to transparent on the first step, and the
    // second, made after it, reads that as its start.
    platform::FadeTo(background, get, set, 0.0f, 0.0f);
    // Alpha climbs from 0 to 0.9 in 0.2 seconds. Without the snap before it, a second opening
    // would start from the 0.9 left by the first and show no fade.
    platform::FadeTo(background, get, set, kBackgroundAlpha, kFadeDuration);
}

// The screen stays open here; this class hides its content only in Awake.
void EndGameUI::RetryButtonClick() { MirelEvents::RestartGame(Mirel::DataContainer()); }

void EndGameUI::NextLevelButtonClick() { MirelEvents::NextLevel(Mirel::DataContainer()); }

void EndGameUI::Reflect(platform::TypeBuilder<EndGameUI>& t) {
    t.Base<Mirel::DataBehaviour<>>()
        .Field("globalUI", &EndGameUI::globalUI)
        .Field("darkBackground", &EndGameUI::darkBackground, platform::kRequired)
        .Field("endGameContent", &EndGameUI::endGameContent, platform::kRequired)
        .Field("winGroup", &EndGameUI::winGroup, platform::kRequired)
        .Field("failGroup", &EndGameUI::failGroup, platform::kRequired)
        .Field("retryButton", &EndGameUI::retryButton, platform::kRequired)
        .Field("nextLevelButton", &EndGameUI::nextLevelButton, platform::kRequired)
        .Field("levelCompleteText", &EndGameUI::levelCompleteText, platform::kRequired);
}

}  // namespace Code
