/*
 * Makes sure a readable saved record exists, puts it into the shared configuration and then raises
 * the boot event with it.
 */
#include "framework/GameBooter.h"

#include <exception>

#include "framework/MirelEvents.h"
#include "platform/services/SaveStore.h"

namespace Mirel {

UserData GameBooter::LoadRecord() {
    platform::SaveStore& store = platform::SaveStore::Main();
    if (!store.HasKey(kUserDataKey)) store.Save(kUserDataKey, UserData::Defaults());
    try {
        return store.Load<UserData>(kUserDataKey);
    } catch (const std::exception& e) {
        // A damaged entry must never crash the game nor be reset without a word.
        store.Quarantine(std::string("the saved UserData is damaged (") + e.what() + "); starting again from level 1");
        // Saved as well as returned, so that later loads under this key find a valid record.
        store.Save(kUserDataKey, UserData::Defaults());
        return UserData::Defaults();
    }
}

void GameBooter::Start() {
    auto data = Data();
    // Must come before the raise: the level loader's boot handler reads the level number from
    // here, not from the event.
    data->currentUserData = LoadRecord();
    UserData record = data->currentUserData;
    MirelEvents::BootGame(record);
}

}  // namespace Mirel
