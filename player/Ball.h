#pragma once
// The ball the player hangs on its rope and throws: a rigid body tied to the character by a
// spring joint until the throw. It hurts the first enemy part it touches and removes itself with
// a shrink and a pop after a delay. Its first child is the visible body that the charge scales.
#include "framework/DataBehaviour.h"
#include "platform/core/Vector.h"
#include "platform/physics/ForceMode.h"
#include "platform/scene/Object.h"
#include "platform/scene/Registry.h"

namespace platform {
class FeedbackPlayer;
class MeshRenderer;
class Rigidbody;
class SpringJoint;
struct Collision;
}  // namespace platform

namespace Code {

class Ball : public Mirel::DataBehaviour<> {
public:
    platform::Ref<platform::Rigidbody> rb;       // the ball's body, taken at creation
    platform::Ref<platform::SpringJoint> joint;  // ties the ball to the character until the throw
    platform::Ref<platform::MeshRenderer> skinnedMeshRenderer;  // the first renderer below, kept for authoring
    bool throwed = false;  // set by a continuous force or the release; cleared on ground contact
    platform::Ref<platform::FeedbackPlayer> enemyCollisionFeedback;  // played on the first enemy hit
    platform::Ref<platform::FeedbackPlayer> damageFeedback;          // authored; the game does not play it
    platform::Ref<platform::FeedbackPlayer> destroyFeedback;         // authored; the game does not play it
    int throwNumber = 0;  // which of the run's throws launched this ball; 0 while it hangs unthrown

    // A continuous force (mode Force) on the body; marks the ball as thrown.
    void AddForce(float x, float y, float z);
    // `direction` in the given mode; `throwed` is left alone.
    void AddForce(platform::Vector3 direction, platform::ForceMode forceMode);
    // Hangs the ball on `otherRb` (the joint's connected body).
    void Connect(platform::Rigidbody* otherRb);
    // After `delay` s: collider off, a 1 s shrink to nothing, then the pop effect and removal.
    // Several schedules may run; the first to finish removes the ball, the rest find it gone.
    void DestroyBall(float delay);
    // A 1 s shrink after 3 s, then removal without a pop (for authored events).
    void ScaleDown();
    // The thrown ball has touched something besides the character and its carrier.
    bool TouchedSinceThrow() const { return touchedSinceThrow; }

    // Takes the body, joint and renderer of its own object.
    void Awake() override;

    // Balloons come from a pool: the settings as built, nothing of the last throw.
    bool Recyclable() const override { return true; }
    void ResetForReuse() override;
    void WarmPools(platform::Scene& scene) override;
    // The first enemy part touched is hurt and the ball pops 2 s later; ground clears `throwed`.
    // The first contact after the throw, bar the character and its carrier, goes to the trace.
    void OnCollisionEnter(const platform::Collision& collision) override;

    static void Reflect(platform::TypeBuilder<Ball>& t);

private:
    void Remove(bool pop);
    void TraceFirstHit(const platform::Collision& collision);

    bool isEnemyCollision = false;
    bool touchedSinceThrow = false;  // its first contact after the throw is in the trace
};

}  // namespace Code
