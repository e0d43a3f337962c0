#include "ui/MainMenuUI.h"

#include <string>

#include "framework/MirelEvents.h"
#include "platform/touch/Touch.h"

namespace Code {

using Mirel::MirelEvents;

void MainMenuUI::Awake() { mainMenuPanel->Hide(); }

void MainMenuUI::OnEnable() {
    platform::Touch::OnFingerUp.Subscribe(this, &MainMenuUI::TactorOnOnFingerDown);
    MirelEvents::OnBootGame.Subscribe(this, &MainMenuUI::BootGame);
    MirelEvents::OnStartGame.Subscribe(this, &MainMenuUI::StartGame);
}

void MainMenuUI::OnDisable() {
    platform::Touch::OnFingerUp.Unsubscribe(this, &MainMenuUI::TactorOnOnFingerDown);
    MirelEvents::OnBootGame.Unsubscribe(this, &MainMenuUI::BootGame);
    MirelEvents::OnStartGame.Unsubscribe(this, &MainMenuUI::StartGame);
}

void MainMenuUI::BootGame(const Mirel::UserData&) {
    mainMenuPanel->Show();
    levelText->SetText("LEVEL " + std::to_string(static_cast<long long>(Data()->levelsData->LevelNo()) + 1));
}

void MainMenuUI::StartGame(const Mirel::DataContainer&) { mainMenuPanel->Hide(); }

void MainMenuUI::TactorOnOnFingerDown(const platform::Finger& finger) {
    if (Data()->userInput->fingerViewPortPoint.y < kTapAreaTop && Data()->GameState() == GameState::Boot &&
        !finger.isOverGui)
        PlayButtonClick();
}

void MainMenuUI::PlayButtonClick() { MirelEvents::StartGame(Mirel::DataContainer()); }

void MainMenuUI::Reflect(platform::TypeBuilder<MainMenuUI>& t) {
    t.Base<Mirel::DataBehaviour<>>()
        .Field("mainMenuPanel", &MainMenuUI::mainMenuPanel, platform::kRequired)
        .Field("levelText", &MainMenuUI::levelText, platform::kRequired)
        .Method("PlayButtonClick", &MainMenuUI::PlayButtonClick);
}

}  // namespace Code
