#pragma once
// On the player's side: spawns one rope per new ball and hangs its far end on the ball.
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Registry.h"

namespace Code {

class Ball;
class MirelRope;

class RopeController : public platform::Component {
public:
    platform::Prefab ropeTemplate;          // the rope template (carries a MirelRope)
    platform::Ref<MirelRope> currentRope;   // the rope spawned last

    // Instantiates the rope at the character's position with the template's own rotation.
    void RopeSpawn();

    // Subscribes to the player's onSpawnBall (kept for the scene's life, as the player's is).
    void OnEnable() override;
    // Makes the ropes of the first throws before play.
    void Awake() override;

    static void Reflect(platform::TypeBuilder<RopeController>& t);

private:
    void OnBallSpawn(Ball& ball);
};

}  // namespace Code
