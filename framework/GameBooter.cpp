#include "framework/GameBooter.h"

#include <exception>

#include "framework/MirelEvents.h"
#include "platform/services/SaveStore.h"

namespace Mirel {

void GameBooter::Start() {
    platform::SaveStore& store = platform::SaveStore::Main();
    auto data = Data();
    if (!store.HasKey(kUserDataKey)) {
        data->currentUserData = UserData::Defaults();
        store.Save(kUserDataKey, data->currentUserData);
    }
    try {
        data->currentUserData = store.Load<UserData>(kUserDataKey);
    } catch (const std::exception& e) {
        // A damaged entry must never crash the game nor be reset without a word.
        store.Quarantine(std::string("the saved UserData is damaged (") + e.what() + "); starting again from level 1");
        data->currentUserData = UserData::Defaults();
        store.Save(kUserDataKey, data->currentUserData);
    }
    UserData record = data->currentUserData;
    MirelEvents::BootGame(record);
}

}  // namespace Mirel
