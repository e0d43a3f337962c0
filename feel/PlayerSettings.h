#pragma once
// The player's sound and haptics switches: kept in the saved record beside the level number,
// and applied to the game's sound and the device's vibrator.
#include "framework/UserData.h"

namespace Code::PlayerSettings {

enum class Switch { Sound, Haptics };

// The saved record, or the first run's defaults while there is none (or it can't be read).
Mirel::UserData Saved();
// Mutes or unmutes the sound and turns pulses on or off as the record says.
void Apply(const Mirel::UserData& record);
// Whether the switch is on now (as last applied).
bool IsOn(Switch which);
// Flips one switch: saved at once (the level number kept as saved) and applied.
void Set(Switch which, bool on);

}  // namespace Code::PlayerSettings

namespace platform {
template <class E>
struct EnumNames;
template <>
struct EnumNames<Code::PlayerSettings::Switch> {
    static constexpr const char* names[] = {"Sound", "Haptics"};
};
}  // namespace platform
