/*
 * Measures how far the character has come along z between two points fixed at the start of play.
 * StartGame finds both ends and turns tracking on, LateUpdate turns the position into a fraction
 * for the fill, and EndGame turns tracking off and hides the bar.
 */
#include "ui/LevelProgressBar.h"

#include <algorithm>
#include <optional>
#include <string>

#include "framework/LevelsData.h"
#include "framework/MirelEvents.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Scene.h"
#include "player/PlayerController.h"

namespace Code {

using Mirel::MirelEvents;

void LevelProgressBar::Awake() {
    panel->Hide();
    Show(0);
}

void LevelProgressBar::OnEnable() {
    MirelEvents::OnStartGame.Subscribe(this, &LevelProgressBar::StartGame);
    MirelEvents::OnEndGame.Subscribe(this, &LevelProgressBar::EndGame);
}

void LevelProgressBar::OnDisable() {
    MirelEvents::OnStartGame.Unsubscribe(this, &LevelProgressBar::StartGame);
    MirelEvents::OnEndGame.Unsubscribe(this, &LevelProgressBar::EndGame);
}

void LevelProgressBar::StartGame(const Mirel::DataContainer&) {
    PlayerController* player = PlayerController::Instance();
    // The finish is the nearest line ahead of the character (a level has one).
    std::optional<float> finish;
    if (player) {
        startZ_ = player->transform().position().z;
        // This walks through the scene's colliders, so it is done once per start and the result is
        // kept, not repeated each frame.
        gameObject().scene().ForEachObjectOfType<platform::Collider>([&](platform::Collider* c) {
            if (!c->gameObject().CompareTag("Finish")) return;
            float z = c->transform().position().z;
            // The strict comparison skips lines at or behind the start, which also keeps the
            // divisor in LateUpdate above zero. Starting at 0 with lines at -5, 40 and 90, the
            // finish is 40.
            if (z > startZ_ && (!finish || z < *finish)) finish = z;
        });
    }
    // Without a character or a finish ahead there is nothing to measure: the bar stays away.
    if (!finish) return;
    finishZ_ = *finish;
    playing_ = true;
    // The saved number counts from zero: 0 puts 1 at the left end and 2 at the right.
    long long shown = static_cast<long long>(Data()->levelsData->LevelNo()) + 1;
    if (fromText) fromText->SetText(std::to_string(shown));
    if (toText) toText->SetText(std::to_string(shown + 1));
    // Emptied before the panel appears, so the fill of the last run doesn't flash up.
    Show(0);
    panel->Show();
}

void LevelProgressBar::EndGame(const Mirel::DataContainer&) {
    playing_ = false;
    panel->Hide();
}

void LevelProgressBar::LateUpdate() {
    if (!playing_) return;
    PlayerController* player = PlayerController::Instance();
    // If the character disappears during play, the bar holds its last value.
    if (!player) return;
    float z = player->transform().position().z;
    // From 10 to 110, a character at 60 gives 0.5. The clamp keeps the bar at 0 when it backs up
    // behind the start and at 1 once it passes the line.
    Show(std::clamp((z - startZ_) / (finishZ_ - startZ_), 0.0f, 1.0f));
}

void LevelProgressBar::Show(float progress) {
    progress_ = progress;
    fill->anchorMax.x = progress;  // the fill is anchored at the bar's left edge
}

void LevelProgressBar::Reflect(platform::TypeBuilder<LevelProgressBar>& t) {
    t.Base<Mirel::DataBehaviour<>>().Field("panel", &LevelProgressBar::panel).Field("fill", &LevelProgressBar::fill)
        .Field("fromText", &LevelProgressBar::fromText)
        .Field("toText", &LevelProgressBar::toText);
}

}  // namespace Code
