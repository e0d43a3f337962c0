/*
 * Drives one looping charge voice by polling the player each frame, while music and single sounds
 * follow boot, end and throw events. The voice's id is kept with a flag telling which of the two
 * loops it plays, and an id of 0 means no voice. The throw subscription follows the live player:
 * Update moves it when the player changes, and OnDisable drops it.
 */
#include "feel/GameSounds.h"

#include "feel/PlayerSettings.h"
#include "framework/MirelEvents.h"
#include "platform/core/Time.h"
#include "player/PlayerController.h"

namespace Code {

using platform::Audio;

// Needs a held press and a current ball as well as the size. With a range top of 2 the threshold
// is 1.9999, so 1.99995 passes and 1.9998 doesn't.
bool GameSounds::FullyCharged(const PlayerController& player, platform::Vector2 scaleRange) {
    // The charge clamps at the top of the range, so full is exact; the margin absorbs rounding.
    return player.Down() && player.CurrentBall() && player.BallScale() >= scaleRange.y - 1e-4f;
}

void GameSounds::Awake() {
    Audio::Main().UseBank(bank.get());
    // The saved switches take effect here, ahead of the boot event, which applies the record it
    // carries.
    PlayerSettings::Apply(PlayerSettings::Saved());
}

void GameSounds::OnEnable() {
    Mirel::MirelEvents::OnBootGame.Subscribe(this, &GameSounds::BootGame);
    Mirel::MirelEvents::OnEndGame.Subscribe(this, &GameSounds::EndGame);
}

void GameSounds::OnDisable() {
    Mirel::MirelEvents::OnBootGame.Unsubscribe(this, &GameSounds::BootGame);
    Mirel::MirelEvents::OnEndGame.Unsubscribe(this, &GameSounds::EndGame);
    if (PlayerController* p = heard_.get()) p->onThrow.Unsubscribe(this, &GameSounds::Thrown);
    // Emptying the reference makes the next Update after a re-enable see a changed player and
    // subscribe again.
    heard_.reset();
    StopCharge();
}

void GameSounds::OnDestroy() {
    // Another bank may have been installed since Awake; it is left in place.
    if (Audio::Main().bank() == bank.get()) Audio::Main().UseBank(nullptr);
}

void GameSounds::BootGame(const Mirel::UserData& record) {
    PlayerSettings::Apply(record);
    Audio::Main().PlayMusic(music);
}

void GameSounds::EndGame(const Mirel::DataContainer& container) {
    // Comes before the outcome is read, so the charge loop ends even when StateOf throws.
    StopCharge();
    bool won = false;
    try {
        won = Mirel::StateOf(container);
    } catch (const std::exception&) {
        return;  // an end without an outcome has no jingle
    }
    Audio::Main().Play(won ? winSound : loseSound);
}

void GameSounds::Thrown() {
    StopCharge();
    Audio::Main().Play(throwSound);
}

void GameSounds::StopCharge() {
    Audio::Main().Stop(charge_);
    charge_ = 0;
    chargeFull_ = false;
}

void GameSounds::Update() {
    // The player comes with the level's scene objects: hear its throws once it is there.
    PlayerController* player = PlayerController::Instance();
    if (player != heard_.get()) {
        if (PlayerController* old = heard_.get()) old->onThrow.Unsubscribe(this, &GameSounds::Thrown);
        heard_ = player;
        if (player) player->onThrow.Subscribe(this, &GameSounds::Thrown);
    }
    bool charging = player && player->Down() && player->CurrentBall() && !platform::Time::paused() &&
                    Data()->GameState() == GameState::Game;
    if (!charging) {
        if (charge_) StopCharge();
        return;
    }
    platform::Vector2 range = Data()->config.ballScaleRange;
    bool full = FullyCharged(*player, range);
    // Starts a loop on the first charging frame and swaps it when fullness flips; on other frames
    // the running voice is kept, so it doesn't restart.
    if (!charge_ || full != chargeFull_) {
        Audio::Main().Stop(charge_);
        charge_ = Audio::Main().Play(full ? fullChargeSound : chargeSound);
        chargeFull_ = full;
    }
    if (!full) {
        float span = range.y - range.x;
        // For a range of 1 to 3 and a scale of 2, k is 0.5, and the default pitches 1 and 2 give
        // 1.5. An empty or reversed range gives 0 and avoids dividing by zero.
        float k = span > 0 ? (player->BallScale() - range.x) / span : 0;
        k = k < 0 ? 0 : (k > 1 ? 1 : k);
        Audio::Main().SetPitch(charge_, chargePitch.x + (chargePitch.y - chargePitch.x) * k);
    }
}

void GameSounds::Reflect(platform::TypeBuilder<GameSounds>& t) {
    t.Base<Mirel::DataBehaviour<GameSounds>>()
        .Field("bank", &GameSounds::bank)
        .Field("music", &GameSounds::music)
        .Field("throwSound", &GameSounds::throwSound)
        .Field("winSound", &GameSounds::winSound)
        .Field("loseSound", &GameSounds::loseSound)
        .Field("chargeSound", &GameSounds::chargeSound)
        .Field("fullChargeSound", &GameSounds::fullChargeSound)
        .Field("chargePitch", &GameSounds::chargePitch);
}

}  // namespace Code
