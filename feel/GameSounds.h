#pragma once
// What the game sounds like beyond the effects that content plays itself (feedback lists, audio
// sources on effect templates): the music loop from the menu on, the throw, the win and the loss,
// and the charge tone that rises with the balloon while it is held, then shimmers once it is full.
// It also hands the sound bank to the mixer and applies the player's saved switches.
#include <string>

#include "framework/DataBehaviour.h"
#include "framework/DataContainer.h"
#include "framework/UserData.h"
#include "platform/audio/Audio.h"
#include "platform/audio/SoundBank.h"

namespace Code {

class PlayerController;

class GameSounds : public Mirel::DataBehaviour<GameSounds> {
public:
    platform::Ref<platform::SoundBank> bank;
    std::string music = "music";
    std::string throwSound = "throw";
    std::string winSound = "win";
    std::string loseSound = "lose";
    std::string chargeSound = "charge";          // a loop; its pitch follows the balloon's size
    std::string fullChargeSound = "chargeFull";  // a loop in place of the charge tone at full size
    platform::Vector2 chargePitch{1.0f, 2.0f};   // playback rate at the smallest and the largest size

    // The balloon on the rope is as big as a charge makes it.
    static bool FullyCharged(const PlayerController& player, platform::Vector2 scaleRange);

    static void Reflect(platform::TypeBuilder<GameSounds>& t);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void BootGame(const Mirel::UserData& record);
    void EndGame(const Mirel::DataContainer& container);
    void Thrown();
    void StopCharge();

    platform::Ref<PlayerController> heard_;  // the player whose throws we hear
    platform::Audio::VoiceId charge_ = 0;
    bool chargeFull_ = false;
};

}  // namespace Code
