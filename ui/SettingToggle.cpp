/*
 * Flips and draws a switch whose state lives in PlayerSettings; the component remembers just what
 * it last drew, so the check made every frame touches the label and face only after a change.
 */
#include "ui/SettingToggle.h"

#include "platform/audio/Audio.h"

namespace Code {

void SettingToggle::Toggle() {
    bool on = !PlayerSettings::IsOn(setting);
    PlayerSettings::Set(setting, on);
    platform::Audio::Main().Play("click");
    Show();
}

void SettingToggle::Show() {
    bool on = PlayerSettings::IsOn(setting);
    // shown_ forces the first draw: shownOn_ starts false, so a setting that is off would
    // otherwise pass as already drawn.
    if (shown_ && on == shownOn_) return;
    shown_ = true;
    shownOn_ = on;
    if (label) label->SetText(on ? onText : offText);
    if (face) face->setColor(on ? onColor : offColor);
}

void SettingToggle::Reflect(platform::TypeBuilder<SettingToggle>& t) {
    t.Field("setting", &SettingToggle::setting)
        .Field("label", &SettingToggle::label)
        .Field("face", &SettingToggle::face)
        .Field("onText", &SettingToggle::onText)
        .Field("offText", &SettingToggle::offText)
        .Field("onColor", &SettingToggle::onColor)
        .Field("offColor", &SettingToggle::offColor)
        .Method("Toggle", &SettingToggle::Toggle);
}

}  // namespace Code
