#pragma once
// The ordered list of level templates, where its repeating tail starts, and the saved level number.
#include <string>
#include <vector>

#include "platform/scene/Object.h"
#include "platform/scene/Registry.h"

namespace Mirel::SOCodes {

class LevelsData : public platform::Object {
public:
    int loopLevel = 0;                // first index of the tail that repeats after the last level
    std::vector<std::string> levels;  // template names under LevelPrefabs/, in playing order

    // The saved record's level number, read from the save store on every call (std::runtime_error
    // before the booter has created the record).
    int LevelNo() const;
    // Loads the saved record, replaces its level number and saves it at once.
    void SetLevelNo(int value);

    // Empty when the loop rule can use this list, else what is wrong with it (names the asset).
    std::string Problem() const;

    static void Reflect(platform::TypeBuilder<LevelsData>& t);
};

}  // namespace Mirel::SOCodes
