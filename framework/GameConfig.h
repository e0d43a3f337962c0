#pragma once
// The shared configuration asset "GameData" and its embedded gameplay tuning record. Every
// component reaches the same object through DataBehaviour::Data(); what is written into it at
// run time lasts until the app quits, across scene reloads.
#include <vector>

#include "framework/GameState.h"
#include "framework/LayerMask.h"
#include "framework/LevelsData.h"
#include "framework/UserData.h"
#include "framework/UserInput.h"
#include "platform/core/Color.h"
#include "platform/core/Vector.h"
#include "platform/scene/Object.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Registry.h"
#include "platform/scene/SceneObject.h"

namespace Mirel::SOCodes {

// Gameplay tuning. A 2-vector range holds the minimum in x and the maximum in y.
struct Config {
    platform::Prefab ball;                          // the player's ball template
    std::vector<platform::Color> tensionGradient;   // colours over tension, evenly spaced; nothing reads it
    platform::Vector2 throwHeightRange;             // throw direction height, mapped from the ball's scale
    platform::Vector2 ballScaleRange;               // ball scale while charging
    platform::Vector2 ballMassRange;                // ball mass, mapped from the ball's scale
    platform::Vector3 throwDirection;               // its y is rewritten at run time from the ball's scale
    float throwForce = 50;
    float tension = 10;
    float ballScaleSpeed = 2;                       // scale growth per second while charging
    int loseBallCountWhenCollision = 3;
    float enemyThrowForce = 10;                     // nothing reads it
    platform::Prefab enemyBall;
    platform::Prefab collectable;                   // the carried-ball pickup
    platform::Vector2 enemyThrowRate;               // seconds between an enemy's throws
    LayerMask layerName;                            // layers the walking character's ground ray hits

    static void Reflect(platform::TypeBuilder<Config>& t);
};

class GameConfig : public platform::Object {
public:
    platform::Ref<LevelsData> levelsData;
    platform::Ref<UserInput> userInput;  // the same asset the InputHandler writes
    bool autoLevelLoad = false;          // true: the level comes from its template at boot
    UserData currentUserData;            // the saved record as loaded at the last boot

    // The level object created at the last boot (run time only).
    platform::Ref<platform::SceneObject> LevelGo() const { return levelGo_; }
    void SetLevelGo(platform::Ref<platform::SceneObject> level) { levelGo_ = level; }
    // The game controller's guarded copy of the phase (run time only).
    ::GameState GameState() const { return gameState_; }
    void SetGameState(::GameState state) { gameState_ = state; }

    Config config;

    static void Reflect(platform::TypeBuilder<GameConfig>& t);

private:
    platform::Ref<platform::SceneObject> levelGo_;
    ::GameState gameState_ = ::GameState::Boot;
};

}  // namespace Mirel::SOCodes
