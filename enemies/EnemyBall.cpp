/*
 * Sorts each contact by the party on the other side. A PlayerController in that party's parent
 * chain is tested first, then a Ball on the party itself, and a contact with neither changes
 * nothing. Both hits request destruction of this object, the state the opening guard tests on
 * later contacts.
 */
#include "enemies/EnemyBall.h"

#include "carrier/Transporter.h"
#include "enemies/CollisionParty.h"
#include "enemies/ParticleType.h"
#include "enemies/RequiredInstance.h"
#include "platform/animation/Animator.h"
#include "platform/effects/FeedbackPlayer.h"
#include "platform/physics/Collision.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "player/Ball.h"
#include "player/PlayEffect.h"
#include "player/PlayerController.h"

namespace Code {

namespace {
constexpr int kBallsKnockedOff = 3;
}  // namespace

void EnemyBall::OnCollisionEnter(const platform::Collision& collision) {
    // One enemy ball does its harm once, even if it touches two colliders in the same step.
    if (gameObject().isDestroying()) return;
    platform::SceneObject& other = OtherParty(collision);
    platform::Scene& scene = gameObject().scene();

    if (other.GetComponentInParent<PlayerController>()) {
        // The lines below still read this object's transform and fields, so they rely on Destroy
        // marking the object rather than freeing it at once.
        scene.Destroy(gameObject());
        PlayEffect(ParticleType::Explosion, transform().position(), this);
        if (playerCollideFeedback) playerCollideFeedback->Play();
        RequiredInstance<Transporter>("Transporter").LoseBall(kBallsKnockedOff, LossCause::EnemyBalls);
        RequiredInstance<PlayerController>("PlayerController").animator->SetTrigger("damage");
        return;
    }
    // The parent chain isn't searched here: a Ball counts only on the object itself.
    if (other.GetComponent<Ball>()) {
        scene.Destroy(other);
        scene.Destroy(gameObject());
        PlayEffect(ParticleType::Explosion, transform().position(), this);
    }
}

void EnemyBall::WarmPools(platform::Scene&) { gameObject().ReserveComponentRoom(1); }

void EnemyBall::Reflect(platform::TypeBuilder<EnemyBall>& t) {
    t.Base<Mirel::DataBehaviour<>>().Field("playerCollideFeedback", &EnemyBall::playerCollideFeedback);
}

}  // namespace Code
