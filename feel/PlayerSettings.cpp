#include "feel/PlayerSettings.h"

#include <exception>

#include "platform/audio/Audio.h"
#include "platform/effects/Haptics.h"
#include "platform/services/SaveStore.h"

namespace Code::PlayerSettings {

Mirel::UserData Saved() {
    auto& store = platform::SaveStore::Main();
    try {
        if (store.HasKey(Mirel::kUserDataKey)) return store.Load<Mirel::UserData>(Mirel::kUserDataKey);
    } catch (const std::exception&) {
        // A damaged record is the booter's to report and replace.
    }
    return Mirel::UserData::Defaults();
}

void Apply(const Mirel::UserData& record) {
    platform::Audio::Main().SetMuted(!record.sound);
    platform::Haptics::SetEnabled(record.haptics);
}

bool IsOn(Switch which) { return which == Switch::Sound ? !platform::Audio::Main().muted() : platform::Haptics::enabled(); }

void Set(Switch which, bool on) {
    auto& store = platform::SaveStore::Main();
    Mirel::UserData record;
    try {
        if (store.HasKey(Mirel::kUserDataKey)) record = store.Load<Mirel::UserData>(Mirel::kUserDataKey);
    } catch (const std::exception&) {
        // Unreadable: leave the file for the booter to move aside; the switch still works now.
        if (which == Switch::Sound) platform::Audio::Main().SetMuted(!on);
        else platform::Haptics::SetEnabled(on);
        return;
    }
    (which == Switch::Sound ? record.sound : record.haptics) = on;
    store.Save(Mirel::kUserDataKey, record);
    Apply(record);
}

}  // namespace Code::PlayerSettings
