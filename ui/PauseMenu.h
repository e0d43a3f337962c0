#pragma once
// Pause in play: the pause button, or the window losing the player (focus lost, minimised, the
// app sent to the background), stops game time and shows the pause panel: resume, the sound and
// haptics switches, retry (the level afresh) and the tuning panel. Nothing of the level is lost
// while paused; only the player's resume goes on.
#include "framework/DataBehaviour.h"
#include "framework/DataContainer.h"
#include "platform/ui/Panel.h"
#include "ui/MirelControlPanel.h"

namespace Code {

class PauseMenu : public Mirel::DataBehaviour<PauseMenu> {
public:
    platform::Ref<platform::Panel> pausePanel;
    platform::Ref<platform::Panel> pauseButton;  // shown while playing
    platform::Ref<MirelControlPanel> tuningPanel;

    // Ignored unless a level is being played and not already paused.
    void Pause();
    void Resume();
    // Starts the level again from its beginning.
    void Retry();
    // Opens the tuning panel over the paused game; its close brings the pause panel back.
    void OpenTuning();
    bool paused() const { return paused_; }

    static void Reflect(platform::TypeBuilder<PauseMenu>& t);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void StartGame(const Mirel::DataContainer&);
    void EndGame(const Mirel::DataContainer&);
    void FocusLost();

    bool paused_ = false;
    bool inTuning_ = false;
};

}  // namespace Code
