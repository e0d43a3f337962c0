/*
 * Registers the members of the configuration asset and of its nested tuning record under names,
 * some with a required mark or a numeric range. The nested record is a single field of the asset
 * and brings its own registration.
 */
#include "framework/GameConfig.h"

namespace Mirel::SOCodes {

// The strings stand apart from the C++ identifiers, so renaming a member does not change the name
// it is registered under. The lower bounds of ballScaleRange, ballMassRange and enemyThrowRate are
// above zero, while the forces may be 0.
void Config::Reflect(platform::TypeBuilder<Config>& t) {
    t.Field("ball", &Config::ball, platform::kRequired)
        .Field("tensionGradient", &Config::tensionGradient)
        .Field("throwHeightRange", &Config::throwHeightRange)
        .Field("ballScaleRange", &Config::ballScaleRange, platform::Range{0.01, 100})
        .Field("ballMassRange", &Config::ballMassRange, platform::Range{0.001, 1000})
        .Field("throwDirection", &Config::throwDirection)
        .Field("throwForce", &Config::throwForce, platform::Range{0, 10000})
        .Field("tension", &Config::tension, platform::Range{0, 10000})
        .Field("ballScaleSpeed", &Config::ballScaleSpeed, platform::Range{0, 1000})
        .Field("loseBallCountWhenCollision", &Config::loseBallCountWhenCollision, platform::Range{0, 1000})
        .Field("enemyThrowForce", &Config::enemyThrowForce)
        .Field("enemyBall", &Config::enemyBall, platform::kRequired)
        .Field("collectable", &Config::collectable, platform::kRequired)
        .Field("enemyThrowRate", &Config::enemyThrowRate, platform::Range{0.05, 1000})
        .Field("layerName", &Config::layerName);
}

// The created level and the guarded phase are left out on purpose: they exist at run time only and
// are reached through their accessors.
void GameConfig::Reflect(platform::TypeBuilder<GameConfig>& t) {
    t.Field("levelsData", &GameConfig::levelsData, platform::kRequired)
        .Field("userInput", &GameConfig::userInput, platform::kRequired)
        .Field("autoLevelLoad", &GameConfig::autoLevelLoad)
        .Field("currentUserData", &GameConfig::currentUserData)
        .Field("config", &GameConfig::config);
}

}  // namespace Mirel::SOCodes
