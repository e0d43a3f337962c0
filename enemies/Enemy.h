#pragma once
// One enemy of an enemy base: guards (helmets, shields) that each take one ball hit, a hand
// that holds the enemy ball it throws at the player's head, and an animator whose "attack"
// clip calls SpawnBall and then Throw.
#include <vector>

#include "platform/scene/TimedRoutine.h"
#include "framework/DataBehaviour.h"
#include "platform/scene/HandlerList.h"
#include "platform/scene/Object.h"
#include "platform/scene/Registry.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace platform {
class Animator;
class FeedbackPlayer;
}  // namespace platform

namespace Code {

class Enemy : public Mirel::DataBehaviour<> {
public:
    platform::Ref<platform::FeedbackPlayer> guardDown;  // played each time a guard is knocked down
    platform::Ref<platform::FeedbackPlayer> dead;       // played when the enemy dies
    std::vector<platform::Ref<platform::SceneObject>> guards;  // the guards still standing, front first
    platform::HandlerList<Enemy&> onDead;               // raised with this enemy when it dies
    platform::Ref<platform::Animator> animator;         // found on this object or below at creation
    platform::Ref<platform::Transform> hand;            // where a new enemy ball is held
    platform::Ref<platform::SceneObject> ball;          // the enemy ball most recently made in the hand
    bool isDead = false;                                // true once a hit has killed the enemy

    // One ball hit (whatever its size): knocks the first guard down, or kills an unguarded enemy.
    // A hit on an enemy that is already dead changes nothing.
    void GetDamage(float damage);
    // Kills the enemy: logs "Dead", tells onDead, plays the big explosion and hides the enemy.
    void Dead();
    // The attack rhythm, started by the enemy's base: after `delay` seconds, and then every
    // random time within the configured enemyThrowRate, attacks while the game is in play.
    platform::TimedRoutine AttackIE(float delay);
    // Makes a new enemy ball in the hand (called by the attack clip).
    void SpawnBall();
    // Lets go of the ball in the hand and launches it at the player's head 0.1 s later; the
    // launched ball is shrunk and removed from 3 s after its launch (called by the attack clip).
    // A ball burst in the hand by one of the player's leaves nothing to throw.
    void Throw();

    void Awake() override;

    static void Reflect(platform::TypeBuilder<Enemy>& t);

private:
    void Attack();
    static void Launch(platform::SceneObject& thrown);
};

}  // namespace Code
