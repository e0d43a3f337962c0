#include "enemies/Enemy.h"

#include "enemies/ParticleType.h"
#include "enemies/RequiredInstance.h"
#include "framework/MirelEvents.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/effects/FeedbackPlayer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweening.h"
#include "player/PlayEffect.h"
#include "player/PlayerController.h"
#include "utils/Launch.h"

namespace Code {

namespace {
constexpr float kEnemyCurveHight = 2;     // apex of the enemy's throw above the hand
constexpr float kLaunchDelay = 0.1f;      // between letting go and the launch
constexpr float kCleanUpAfter = 3;        // launched balls still around then are removed
constexpr float kCleanUpShrink = 0.5f;
constexpr float kCleanUpDestroyAfter = 1;  // counted from the start of the shrink
}  // namespace

void Enemy::Awake() {
    // A throw every few seconds, each ball about for four: a base's enemies keep a few in play.
    constexpr int kBallsInPlay = 4;
    if (const auto& ball = Data()->config.enemyBall) {
        ball.Prewarm(gameObject().scene(), kBallsInPlay);
        // Each is given a body at its launch, and its collider joins as it leaves the pool:
        // room for those now.
        gameObject().scene().ReserveComponents<platform::Rigidbody>(kBallsInPlay);
        platform::PhysicsWorld::Main().Reserve(kBallsInPlay, kBallsInPlay);
        if (hand) hand->ReserveChildren(1);
    }
    // Every body part tells a ball that it belongs to an enemy.
    for (platform::Collider* collider : gameObject().GetComponentsInChildren<platform::Collider>())
        collider->gameObject().tag = "Part";
    animator = GetComponentInChildren<platform::Animator>();
}

void Enemy::GetDamage(float damage) {
    // Two balls can reach the enemy in the physics step that kills it: die once.
    if (isDead) return;
    animator->SetTrigger("getDamage");
    if (guards.empty()) {
        Dead();
        isDead = true;
        return;
    }
    platform::Ref<platform::SceneObject> guard = guards.front();
    guards.erase(guards.begin());
    guard->SetActive(false);
    if (guardDown) guardDown->Play();
}

void Enemy::Dead() {
    platform::Log::Info("Dead", &gameObject());
    animator->setEnabled(false);
    onDead.Raise(*this);
    if (dead) dead->Play();
    PlayEffect(ParticleType::BigEdxplosion, transform().position(), this);
    gameObject().SetActive(false);
}

platform::TimedRoutine Enemy::AttackIE(float delay) {
    // The routine belongs to the base and may outlive this enemy: check it before every step.
    const platform::Ref<Enemy> self(this);
    co_yield delay;
    while (self) {
        if (Mirel::MirelEvents::gameState == GameState::Game) self->Attack();
        const platform::Vector2 rate = self->Data()->config.enemyThrowRate;
        co_yield platform::Random::Range(rate.x, rate.y);
    }
}

void Enemy::Attack() { animator->SetTrigger("attack"); }

void Enemy::SpawnBall() {
    platform::SceneObject* made = Data()->config.enemyBall.Spawn(&*hand);  // from a pool
    made->transform().setLocalPosition({0, 0, 0});
    ball = made;
}

void Enemy::Throw() {
    // This throw keeps to its own ball: a new one may be in the hand before it is done.
    platform::Ref<platform::SceneObject> thrown = ball;
    // A player's ball may have burst the one in the hand (both go): nothing to let go of then.
    // A hand that never held one is an authoring fault and fails below.
    if (!thrown && thrown != platform::Ref<platform::SceneObject>()) return;
    thrown->transform().SetParent(nullptr, true);
    // The timers go with the ball (cancelled if it goes first): they hold it by plain pointer.
    platform::SceneObject* held = thrown.get();
    platform::After(held, kLaunchDelay, [held] { Launch(*held); });
}

void Enemy::Launch(platform::SceneObject& ball) {
    platform::SceneObject* const thrown = &ball;
    const platform::Transform& head = *RequiredInstance<PlayerController>("PlayerController").head;
    const auto launch = _Game::Code::Utils::Launch::CalculateLaunchData(head, thrown->transform(), kEnemyCurveHight);
    auto* body = thrown->AddComponent<platform::Rigidbody>();
    body->setVelocity({0, 0, 0});
    body->setAngularVelocity({0, 0, 0});
    body->setConstraints(platform::RigidbodyConstraints::None);
    body->AddForce(launch.initialVelocity, platform::ForceMode::Impulse);

    platform::After(thrown, kCleanUpAfter, [thrown] {
        platform::ScaleTo(thrown->transform(), 0.0f, kCleanUpShrink);
        platform::After(thrown, kCleanUpDestroyAfter, [thrown] { thrown->scene().Destroy(*thrown); });
    });
}

void Enemy::Reflect(platform::TypeBuilder<Enemy>& t) {
    t.Base<Mirel::DataBehaviour<>>()
        .Field("guardDown", &Enemy::guardDown)
        .Field("dead", &Enemy::dead)
        .Field("guards", &Enemy::guards, platform::kRequired)
        .Field("hand", &Enemy::hand, platform::kRequired)
        .Method("GetDamage", &Enemy::GetDamage)
        .Method("Dead", &Enemy::Dead)
        .Method("SpawnBall", &Enemy::SpawnBall)
        .Method("Throw", &Enemy::Throw);
}

}  // namespace Code
