#pragma once
// A level's authored name; kept for the level tooling, the game does not read it.
#include <string>

#include "platform/scene/Object.h"
#include "platform/scene/Registry.h"

namespace Mirel::SOCodes {

class LevelConfig : public platform::Object {
public:
    std::string levelName;

    static void Reflect(platform::TypeBuilder<LevelConfig>& t) { t.Field("levelName", &LevelConfig::levelName); }
};

}  // namespace Mirel::SOCodes
