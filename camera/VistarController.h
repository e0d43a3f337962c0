#pragma once
// Moves the camera rig's two follow targets: target1 sits on the player at every physics step;
// target2 follows the ball hanging on the rope, is pulled back onto the player over 0.1 s when a
// level has booted and when a throw begins, and stops following the thrown ball 0.2 s into the
// throw. With no ball on the rope, once a move has first brought it onto the player (the boot's),
// target2 rests on the player at every physics step: left where it was last put, it would hold the rig's framing open back to a spot
// the character walked away from, and he would shrink on screen the longer he went without a
// throw. Needs the player in the scene when it becomes active and at every physics step.
#include "framework/DataContainer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"

namespace Code {

class Ball;
class PlayerController;

class VistarController : public platform::Component {
public:
    static constexpr float kMoveBackSeconds = 0.1f;
    static constexpr float kStopFollowingSeconds = 0.2f;

    platform::Ref<platform::Transform> target1;        // kept on the player
    platform::Ref<platform::Transform> target2;        // follows the hanging ball
    platform::Ref<platform::Transform> followTarget2;  // the ball's transform while followed

    // Subscribes to the player's onSpawnBall and onPreThrow, then to OnBootGameCompleted.
    void OnEnable() override;
    // Unsubscribes all three (the player's two only while the player lives).
    void OnDisable() override;
    // target1 onto the player; target2 onto the followed ball while it lives, else (once moved
    // onto the player and no move is under way) onto the player.
    void FixedUpdate() override;

    static void Reflect(platform::TypeBuilder<VistarController>& t);

private:
    void BootGameCompleted(const Mirel::DataContainer& container);
    void OnThrow();
    void OnSpawnBall(Ball& ball);

    // The one player; throws the engine's missing-reference error when there is none.
    static PlayerController& Player();
    // A 0.1 s move of target2 to where the player is now.
    void MoveTarget2ToPlayer();

    bool restsOnPlayer_ = false;  // a move has brought target2 onto the player: it may rest there
    platform::Tween moveBack_;    // the last move of target2 onto the player
};

}  // namespace Code
