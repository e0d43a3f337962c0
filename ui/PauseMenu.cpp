/*
 * Keeps a pause flag beside the process-wide paused time and changes the two together. Pause works
 * only in the Game state, so losing focus outside it does nothing. From a pause the player can
 * resume, retry or go into the tuning panel, and Update watches for that panel to close. The start
 * and end events only show and hide the pause button.
 */
#include "ui/PauseMenu.h"

#include "framework/MirelEvents.h"
#include "platform/app/AppEvents.h"
#include "platform/audio/Audio.h"
#include "platform/core/Time.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/SaveStore.h"

namespace Code {

void PauseMenu::Awake() {
    if (pausePanel) pausePanel->Hide();
    if (pauseButton) pauseButton->Hide();
}

void PauseMenu::OnEnable() {
    Mirel::MirelEvents::OnStartGame.Subscribe(this, &PauseMenu::StartGame);
    Mirel::MirelEvents::OnEndGame.Subscribe(this, &PauseMenu::EndGame);
    platform::AppEvents::OnFocusLost.Subscribe(this, &PauseMenu::FocusLost);
}

void PauseMenu::OnDisable() {
    Mirel::MirelEvents::OnStartGame.Unsubscribe(this, &PauseMenu::StartGame);
    Mirel::MirelEvents::OnEndGame.Unsubscribe(this, &PauseMenu::EndGame);
    platform::AppEvents::OnFocusLost.Unsubscribe(this, &PauseMenu::FocusLost);
    // Time is the process's: a pause must not outlive its menu (a retry reloads the scene).
    if (paused_) platform::Time::setPaused(false);
    paused_ = false;
}

void PauseMenu::StartGame(const Mirel::DataContainer&) {
    if (pauseButton) pauseButton->Show();
}

void PauseMenu::EndGame(const Mirel::DataContainer&) {
    if (pauseButton) pauseButton->Hide();
}

void PauseMenu::FocusLost() { Pause(); }

void PauseMenu::Pause() {
    if (paused_ || Data()->GameState() != GameState::Game) return;
    paused_ = true;
    platform::Time::setPaused(true);
    platform::SaveStore::Main().Flush();  // a paused game may be closed or killed next
    if (pauseButton) pauseButton->Hide();
    if (pausePanel) pausePanel->Show();
    platform::Audio::Main().Play("click");
}

void PauseMenu::Resume() {
    if (!paused_) return;
    // The tuning panel has its own stop, a time scale of 0. Closing it here sets the scale back to
    // 1; lifting only the pause would leave the game frozen behind an open panel.
    if (inTuning_ && tuningPanel && tuningPanel->gameObject().activeSelf()) tuningPanel->CloseButton();
    inTuning_ = false;
    paused_ = false;
    platform::Time::setPaused(false);
    if (pausePanel) pausePanel->Hide();
    if (pauseButton) pauseButton->Show();
    platform::Audio::Main().Play("click");
}

void PauseMenu::Retry() {
    platform::Audio::Main().Play("click");
    // The pause is left on here, so game time stays stopped until OnDisable lifts it.
    platform::Scene::Active()->RequestReload();
}

void PauseMenu::OpenTuning() {
    if (!paused_ || !tuningPanel) return;
    inTuning_ = true;
    if (pausePanel) pausePanel->Hide();
    // Sets the time scale to 0 on top of the pause. The panel's close button returns the scale to
    // 1, but the pause itself holds until Resume.
    tuningPanel->PellinPanelClick();
}

void PauseMenu::Update() {
    // The tuning panel closes itself (its close button, Escape): the pause panel comes back.
    if (inTuning_ && (!tuningPanel || !tuningPanel->gameObject().activeSelf())) {
        // Cleared so that the pause panel is brought back once, not on every frame.
        inTuning_ = false;
        if (paused_ && pausePanel) pausePanel->Show();
    }
}

void PauseMenu::Reflect(platform::TypeBuilder<PauseMenu>& t) {
    t.Base<Mirel::DataBehaviour<PauseMenu>>()
        .Field("pausePanel", &PauseMenu::pausePanel)
        .Field("pauseButton", &PauseMenu::pauseButton)
        .Field("tuningPanel", &PauseMenu::tuningPanel)
        .Method("Pause", &PauseMenu::Pause)
        .Method("Resume", &PauseMenu::Resume)
        .Method("Retry", &PauseMenu::Retry)
        .Method("OpenTuning", &PauseMenu::OpenTuning);
}

}  // namespace Code
