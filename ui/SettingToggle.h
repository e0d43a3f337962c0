#pragma once
// A switch button for one of the player's settings (sound, haptics): its label and colour show
// the saved state; Toggle (bound to the button) flips and saves it.
#include <string>

#include "feel/PlayerSettings.h"
#include "platform/core/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Code {

class SettingToggle : public platform::Component {
public:
    PlayerSettings::Switch setting = PlayerSettings::Switch::Sound;
    platform::Ref<platform::Text> label;
    platform::Ref<platform::Image> face;  // optional: coloured on or off
    std::string onText = "ON";
    std::string offText = "OFF";
    platform::Color onColor = platform::Color::white();
    platform::Color offColor = platform::Color::white();

    void Toggle();

    static void Reflect(platform::TypeBuilder<SettingToggle>& t);

protected:
    // Follows the saved state, also when the other button for the same setting changed it.
    void OnEnable() override { Show(); }
    void Update() override { Show(); }

private:
    void Show();
    bool shown_ = false, shownOn_ = false;
};

}  // namespace Code
