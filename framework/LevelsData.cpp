/*
 * Checks the level list and reads or writes the level number in the saved record. The number is
 * not cached here, so the store stays its only source for these calls.
 */
#include "framework/LevelsData.h"

#include "framework/UserData.h"
#include "platform/services/SaveStore.h"

namespace Mirel::SOCodes {

int LevelsData::LevelNo() const { return platform::SaveStore::Main().Load<UserData>(kUserDataKey).levelNo; }

void LevelsData::SetLevelNo(int value) {
    platform::SaveStore& store = platform::SaveStore::Main();
    // The whole record is loaded first so that its other contents survive the save. The
    // configuration's currentUserData keeps the old number until the next boot.
    UserData record = store.Load<UserData>(kUserDataKey);
    record.levelNo = value;
    store.Save(kUserDataKey, record);
}

std::string LevelsData::Problem() const {
    std::string asset = "LevelsData \"" + name + "\"";
    if (levels.empty()) return asset + " has no levels";
    // With 3 levels, 0 to 2 are accepted; 3 would leave the repeating tail empty.
    if (loopLevel < 0 || loopLevel >= static_cast<int>(levels.size()))
        return asset + ": loopLevel " + std::to_string(loopLevel) + " is not an index of its " +
               std::to_string(levels.size()) + " levels";
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (levels[i].empty()) return asset + ": level " + std::to_string(i) + " has no name";
    return {};
}

void LevelsData::Reflect(platform::TypeBuilder<LevelsData>& t) {
    t.Field("loopLevel", &LevelsData::loopLevel).Field("levels", &LevelsData::levels);
}

}  // namespace Mirel::SOCodes
