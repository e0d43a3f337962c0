/*
 * Carries a ball from reuse through launch and contact to its removal. Awake looks up the body and
 * joint that the force and rope calls work on, so it has to run before them. A contact goes to the
 * trace first, then a hit on a part passes damage to its Enemy and schedules the shrink. Both
 * timed endings finish in Remove.
 */
#include "player/Ball.h"

#include "enemies/Enemy.h"
#include "platform/effects/FeedbackPlayer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SpringJoint.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweening.h"
#include "carrier/Transporter.h"
#include "player/PlayEffect.h"
#include "player/PlayerController.h"
#include "player/ThrowTrace.h"

namespace Code {

void Ball::Awake() {
    rb = GetComponent<platform::Rigidbody>();
    joint = GetComponent<platform::SpringJoint>();
    skinnedMeshRenderer = GetComponentInChildren<platform::MeshRenderer>(true);
    throwed = false;
}

// As the ball is made (a pool fills with the level): room for the rope's end, tied on as the
// ball is hung. A ball coming back from the pool keeps it.
void Ball::WarmPools(platform::Scene&) { transform().ReserveChildren(1); }

// `throwed` is not cleared here because Awake does that when it takes the components again.
void Ball::ResetForReuse() {
    rb = nullptr;  // taken again in Awake
    joint = nullptr;
    skinnedMeshRenderer = nullptr;
    throwNumber = 0;
    isEnemyCollision = false;
    touchedSinceThrow = false;
}

void Ball::AddForce(float x, float y, float z) {
    rb->AddForce({x, y, z}, platform::ForceMode::Force);
    throwed = true;
}

void Ball::AddForce(platform::Vector3 direction, platform::ForceMode forceMode) { rb->AddForce(direction, forceMode); }

void Ball::Connect(platform::Rigidbody* otherRb) { joint->connectedBody = otherRb; }

void Ball::DestroyBall(float delay) {
    platform::After(this, delay, [this] {
        // The collider goes off before the shrink, so it makes no contacts during that last
        // second.
        if (auto* collider = GetComponentInChildren<platform::Collider>(true)) collider->setEnabled(false);
        platform::ScaleTo(transform(), 0.0f, 1.0f).OnComplete([this] { Remove(true); });
    });
}

void Ball::ScaleDown() {
    // Unlike DestroyBall this leaves the collider on until removal, 4 s after the call (3 s wait,
    // 1 s shrink).
    platform::ScaleTo(transform(), 0.0f, 1.0f).SetDelay(3.0f).OnComplete([this] { Remove(false); });
}

void Ball::Remove(bool pop) {
    // A second schedule finishing in the same frame finds the ball already on its way out.
    if (gameObject().isDestroying()) return;
    if (pop) PlayEffect(ParticleType::BalloonPop, transform().position(), this);
    gameObject().scene().Destroy(gameObject());
}

void Ball::TraceFirstHit(const platform::Collision& collision) {
    if (throwNumber == 0 || touchedSinceThrow) return;
    platform::SceneObject& other = collision.gameObject();
    // Returns without setting the flag, so brushing the character on the way out does not use up
    // the one traced hit.
    if (other.GetComponentInParent<PlayerController>() || other.GetComponentInParent<Transporter>()) return;
    touchedSinceThrow = true;
    // A collision may carry no contact points; the ball's own position stands in then.
    platform::Vector3 at = collision.contactCount() > 0 ? collision.GetContact(0).point : transform().position();
    ThrowTrace::Hit(throwNumber, other, at);
}

void Ball::OnCollisionEnter(const platform::Collision& collision) {
    TraceFirstHit(collision);
    platform::SceneObject& other = collision.gameObject();
    if (other.CompareTag("Part")) {
        // One ball hurts once: touching a second part, even of another enemy, does nothing more.
        if (isEnemyCollision) return;
        isEnemyCollision = true;
        if (enemyCollisionFeedback) enemyCollisionFeedback->Play();
        Enemy* enemy = other.GetComponentInParent<Enemy>();
        if (!enemy)
            throw platform::MissingReferenceError("the enemy part \"" + other.name + "\" belongs to no Enemy");
        enemy->GetDamage(transform().localScale().x);
        // A hit 0.5 s after the throw removes the ball at 2.5 s (1 s wait, 1 s shrink), ahead of
        // the schedule PlayerController starts, which ends at 0.05 + 2 + 1 = 3.05 s.
        DestroyBall(1);
        return;
    }
    if (other.CompareTag("Ground")) throwed = false;
}

void Ball::Reflect(platform::TypeBuilder<Ball>& t) {
    t.Base<Mirel::DataBehaviour<>>()
        .Field("throwed", &Ball::throwed)
        .Field("enemyCollisionFeedback", &Ball::enemyCollisionFeedback)
        .Field("damageFeedback", &Ball::damageFeedback)
        .Field("destroyFeedback", &Ball::destroyFeedback)
        .Method("ScaleDown", &Ball::ScaleDown)
        .Method("DestroyBall", &Ball::DestroyBall);
}

}  // namespace Code
