/*
 * Drives the menu from two game events and two touch events. BootGame shows the panel and stamps
 * the time, and MenuUp measures the delay from that stamp; finger presses are noted only once it
 * has passed. A lift is matched against those notes, and a match in the right place raises
 * StartGame. That event comes back to this class's own handler, which hides the panel and clears
 * the stamp, so presses in play are not noted.
 */
#include "ui/MainMenuUI.h"

#include <algorithm>
#include <string>

#include "framework/MirelEvents.h"
#include "platform/core/Time.h"
#include "platform/touch/Touch.h"

namespace Code {

using Mirel::MirelEvents;

void MainMenuUI::Awake() {
    fingersDownWhileUp_.reserve(5);  // a hand's fingers, made with the menu rather than at a touch
    mainMenuPanel->Hide();
}

void MainMenuUI::OnEnable() {
    platform::Touch::OnFingerUp.Subscribe(this, &MainMenuUI::TactorOnOnFingerDown);
    platform::Touch::OnFingerDown.Subscribe(this, &MainMenuUI::NoteFingerDown);
    MirelEvents::OnBootGame.Subscribe(this, &MainMenuUI::BootGame);
    MirelEvents::OnStartGame.Subscribe(this, &MainMenuUI::StartGame);
}

void MainMenuUI::OnDisable() {
    platform::Touch::OnFingerUp.Unsubscribe(this, &MainMenuUI::TactorOnOnFingerDown);
    platform::Touch::OnFingerDown.Unsubscribe(this, &MainMenuUI::NoteFingerDown);
    MirelEvents::OnBootGame.Unsubscribe(this, &MainMenuUI::BootGame);
    MirelEvents::OnStartGame.Unsubscribe(this, &MainMenuUI::StartGame);
}

void MainMenuUI::BootGame(const Mirel::UserData&) {
    mainMenuPanel->Show();
    shownAt_ = platform::Time::unscaledTime();
    // A finger already resting on the screen when the menu appears is forgotten, so its lift can't
    // start play.
    fingersDownWhileUp_.clear();
    // The level number counts from zero: 0 is shown as LEVEL 1.
    levelText->SetText("LEVEL " + std::to_string(static_cast<long long>(Data()->levelsData->LevelNo()) + 1));
}

void MainMenuUI::StartGame(const Mirel::DataContainer&) {
    mainMenuPanel->Hide();
    shownAt_.reset();
}

bool MainMenuUI::MenuUp() const {
    // With no stamp this is false before the stamp is read. Shown at 10 s with a delay of 0.35, it
    // turns true at about 10.35; the small margin absorbs float rounding.
    return shownAt_ && platform::Time::unscaledTime() + 1e-4f >= *shownAt_ + tapToPlayDelay;
}

void MainMenuUI::NoteFingerDown(const platform::Finger& finger) {
    if (MenuUp()) fingersDownWhileUp_.push_back(finger.index);
}

void MainMenuUI::TactorOnOnFingerDown(const platform::Finger& finger) {
    // Only a whole tap on the menu counts: fast clicks on the end screen's next or retry go on
    // into the new scene, and must not skip its menu.
    const auto pressed = std::find(fingersDownWhileUp_.begin(), fingersDownWhileUp_.end(), finger.index);
    if (pressed == fingersDownWhileUp_.end()) return;
    // Forgotten before the checks below, so a rejected tap needs a new press.
    fingersDownWhileUp_.erase(pressed);
    if (Data()->userInput->fingerViewPortPoint.y < kTapAreaTop && Data()->GameState() == GameState::Boot &&
        !finger.isOverGui)
        PlayButtonClick();
}

void MainMenuUI::PlayButtonClick() { MirelEvents::StartGame(Mirel::DataContainer()); }

void MainMenuUI::Reflect(platform::TypeBuilder<MainMenuUI>& t) {
    t.Base<Mirel::DataBehaviour<>>()
        .Field("mainMenuPanel", &MainMenuUI::mainMenuPanel, platform::kRequired)
        .Field("levelText", &MainMenuUI::levelText, platform::kRequired)
        .Field("tapToPlayDelay", &MainMenuUI::tapToPlayDelay)
        .Method("PlayButtonClick", &MainMenuUI::PlayButtonClick);
}

}  // namespace Code
