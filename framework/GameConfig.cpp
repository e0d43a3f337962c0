#include "framework/GameConfig.h"

namespace Mirel::SOCodes {

void Config::Reflect(platform::TypeBuilder<Config>& t) {
    t.Field("ball", &Config::ball)
        .Field("tensionGradient", &Config::tensionGradient)
        .Field("throwHeightRange", &Config::throwHeightRange)
        .Field("ballScaleRange", &Config::ballScaleRange)
        .Field("ballMassRange", &Config::ballMassRange)
        .Field("throwDirection", &Config::throwDirection)
        .Field("throwForce", &Config::throwForce)
        .Field("tension", &Config::tension)
        .Field("ballScaleSpeed", &Config::ballScaleSpeed)
        .Field("loseBallCountWhenCollision", &Config::loseBallCountWhenCollision)
        .Field("enemyThrowForce", &Config::enemyThrowForce)
        .Field("enemyBall", &Config::enemyBall)
        .Field("collectable", &Config::collectable)
        .Field("enemyThrowRate", &Config::enemyThrowRate)
        .Field("layerName", &Config::layerName);
}

void GameConfig::Reflect(platform::TypeBuilder<GameConfig>& t) {
    t.Field("levelsData", &GameConfig::levelsData)
        .Field("userInput", &GameConfig::userInput)
        .Field("autoLevelLoad", &GameConfig::autoLevelLoad)
        .Field("currentUserData", &GameConfig::currentUserData)
        .Field("config", &GameConfig::config);
}

}  // namespace Mirel::SOCodes
