#include "player/PlayerController.h"

#include <cmath>

#include "carrier/Transporter.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyBase.h"
#include "enemies/Obstacle.h"
#include "framework/MirelEvents.h"
#include "platform/animation/Animator.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SpringJoint.h"
#include "platform/scene/SceneObject.h"
#include "platform/touch/Finger.h"
#include "platform/touch/Touch.h"
#include "platform/tween/Timers.h"
#include "platform/tween/Tweening.h"
#include "player/Ball.h"
#include "player/PlayEffect.h"
#include "player/RigidbodyMover.h"
#include "player/ThrowTrace.h"
#include "utils/Extensions.h"
#include "utils/Launch.h"

namespace Code {

using Mirel::MirelEvents;
using Mirel::Utils::Extensions;
using platform::Vector3;

namespace {

// The carrier every new ball is paid from; without one the scene is broken.
Transporter& Carrier() {
    Transporter* carrier = Transporter::Instance();
    if (!carrier) throw platform::MissingReferenceError("no Transporter in the scene to pay for the ball");
    return *carrier;
}

// Where an aimed ball should meet an enemy: the middle of its solid parts (legs, torso, head,
// guards), not its feet, where the ball's centre never gets before it touches the ground.
Vector3 BodyOf(const Enemy& enemy) {
    Vector3 sum;
    int parts = 0;
    enemy.gameObject().ForEachInChildren<platform::Collider>([&](platform::Collider* part) {
        if (part->isTrigger || !part->enabled()) return;
        sum += part->transform().TransformPoint(part->center);
        ++parts;
    });
    return parts ? sum / static_cast<float>(parts) : enemy.transform().position();
}

}  // namespace

void PlayerController::Awake() {
    // A throw every 0.25 s at the most, each ball gone about 3.3 s later: this many balls in play
    // at once, made now rather than in play (a reload finds them waiting).
    constexpr int kBallsInPlay = 14;
    if (const auto& ball = Data()->config.ball) ball.Prewarm(gameObject().scene(), kBallsInPlay);
    // Each ball's rope lets go after the throw, and the ball pops on a delay: two timers each.
    platform::ReserveTimers(2 * kBallsInPlay);
    // The ropes in play hear the throw; each comes and goes, copying the list (a list of more
    // than six is the heap's anyway: the block pool keeps blocks of up to 512 bytes).
    constexpr std::size_t kThrowListeners = 6;
    onThrow.Reserve(kThrowListeners);
    playerState = PlayerState::Waiting;
    tracedState_ = playerState;
    rb = GetComponent<platform::Rigidbody>();
    animator = GetComponentInChildren<platform::Animator>();
}

void PlayerController::OnEnable() {
    platform::Touch::OnFingerDown.Subscribe(this, &PlayerController::FingerDown);
    platform::Touch::OnFingerUp.Subscribe(this, &PlayerController::FingerUp);
    platform::Touch::OnFingerUpdate.Subscribe(this, &PlayerController::TactorOnOnFingerUpdate);
    MirelEvents::OnStartGame.Subscribe(this, &PlayerController::StartGame);
    MirelEvents::OnEndGame.Subscribe(this, &PlayerController::EndGame);
}

void PlayerController::OnDisable() {
    platform::Touch::OnFingerDown.Unsubscribe(this, &PlayerController::FingerDown);
    platform::Touch::OnFingerUp.Unsubscribe(this, &PlayerController::FingerUp);
    platform::Touch::OnFingerUpdate.Unsubscribe(this, &PlayerController::TactorOnOnFingerUpdate);
    MirelEvents::OnStartGame.Unsubscribe(this, &PlayerController::StartGame);
    MirelEvents::OnEndGame.Unsubscribe(this, &PlayerController::EndGame);
}

bool PlayerController::InPlay() const { return MirelEvents::gameState == GameState::Game; }

void PlayerController::FingerDown(const platform::Finger& finger) {
    if (finger.isOverGui || !InPlay()) return;
    if (!currentBall) BallSpawn();
    down = true;
    downAt_ = platform::Time::timeAsDouble();
}

void PlayerController::FingerUp(const platform::Finger& finger) {
    if (finger.isOverGui || !InPlay()) return;
    down = false;
    Throw();
}

// Runs for every touching finger, before play too: the aim follows the ball's size.
void PlayerController::TactorOnOnFingerUpdate(const platform::Finger&) { SetThrowHeight(); }

void PlayerController::SetThrowHeight() {
    if (!currentBall) return;
    auto& config = Data()->config;
    const float size = currentBall->transform().GetChild(0)->localScale().y;
    config.throwDirection.y = ThrowHeightFor(config, size);
}

float PlayerController::ThrowHeightFor(const Mirel::SOCodes::Config& config, float size) {
    return Extensions::Remap(size, config.ballScaleRange.x, config.ballScaleRange.y, config.throwHeightRange.x,
                             config.throwHeightRange.y);
}

float PlayerController::MassFor(const Mirel::SOCodes::Config& config, float scale) {
    return Extensions::Remap(scale, config.ballScaleRange.x, config.ballScaleRange.y, config.ballMassRange.x,
                             config.ballMassRange.y);
}

float PlayerController::GrownScale(const Mirel::SOCodes::Config& config, float scale, float dt) {
    return platform::Mathf::Clamp(scale + config.ballScaleSpeed * dt, config.ballScaleRange.x, config.ballScaleRange.y);
}

Vector3 PlayerController::StretchImpulse(const Mirel::SOCodes::Config& config, float stretch) {
    return StretchImpulse(config, stretch, config.throwDirection.y);
}

Vector3 PlayerController::StretchImpulse(const Mirel::SOCodes::Config& config, float stretch, float throwHeight) {
    Vector3 direction = config.throwDirection;
    direction.y = throwHeight;
    return direction * (stretch * 0.25f * config.throwForce);
}

void PlayerController::FixedUpdate() {
    TraceStateChange();
    if (!down || !InPlay()) {
        ballScale = 0.5f;
        return;
    }
    if (currentBall && currentBall->joint) UseTension();
}

void PlayerController::LateUpdate() { TraceStateChange(); }

void PlayerController::SetState(PlayerState state) {
    playerState = state;
    TraceStateChange();
}

// Other components write the state too (the carrier, the bases' hooks): every physics step and
// every frame the player looks whether it changed since the last record.
void PlayerController::TraceStateChange() {
    if (playerState == tracedState_) return;
    tracedState_ = playerState;
    ThrowTrace::State(playerState);
}

void PlayerController::UseTension() {
    const auto& config = Data()->config;
    Ball& ball = *currentBall;
    const float d = Vector3::Distance(transform().position(), ball.transform().position());

    tension = std::fabs(1 - d);
    tension = 2 * platform::Mathf::Clamp(tension, 0.0f, maxDistance);

    // Not clamped: a stretch beyond maxDistance keeps stiffening the spring.
    ball.joint->spring = Extensions::Remap(d, 0, maxDistance, 5, 20);
    ball.rb->setMass(MassFor(config, ballScale));
    ball.AddForce(0, 0, -(tension * config.tension));

    ballScale = GrownScale(config, ballScale, platform::Time::deltaTime());
    ball.transform().GetChild(0)->setLocalScale({ballScale, ballScale, ballScale});
}

void PlayerController::BallSpawn() {
    if (Carrier().currenBalls.empty()) return;
    const auto& config = Data()->config;
    // A ball for every throw: they come from a pool.
    platform::SceneObject* obj = config.ball.Spawn(ballSpawnPoint->position(), platform::Quaternion::identity());
    Ball* ball = obj->GetComponent<Ball>();
    if (!ball) throw platform::MissingReferenceError("the ball template \"" + config.ball.path() + "\" has no Ball");
    // The ball is pulled back behind the character and flung forward through it: a ball on a
    // layer of its own passes through the character's layer.
    if (obj->layer != gameObject().layer) platform::Physics::IgnoreLayerCollision(gameObject().layer, obj->layer);
    ball->Connect(rb.get());
    // The hand carries the new ball along: it starts at the walking pace, not at rest behind it.
    ball->rb->setVelocity(HandVelocity());
    currentBall = ball;
    onSpawnBall.Raise(*ball);
}

void PlayerController::Throw() {
    if (throwLock || !currentBall) return;
    onPreThrow.Raise();
    throwLock = true;

    const auto& config = Data()->config;
    Ball& ball = *currentBall;
    const float d = Vector3::Distance(transform().position(), ball.transform().position());
    Vector3 impulse = StretchImpulse(config, d);

    // A ball on the rope leaves at the hand's pace plus the impulse: whatever it swung while it
    // hung would make the same hold throw a different distance every time. (A ball already in
    // flight, thrown again for want of a new one, keeps its speed and gets the impulse on top.)
    if (ball.joint) ball.rb->setVelocity(HandVelocity());
    bool aimed = false;
    if (playerState == PlayerState::Waiting && subscribedEnemyBase) {
        // Inside an enemy base the stretch is ignored: a 3-unit-high arc onto the base's target.
        if (Enemy* enemy = subscribedEnemyBase->GetEnemy()) {
            const auto launch =
                _Game::Code::Utils::Launch::CalculateLaunchData(BodyOf(*enemy), ball.transform().position(), 3);
            ball.rb->setVelocity(Vector3::zero());
            impulse = launch.initialVelocity * ball.rb->mass();
            aimed = true;
        }
    }
    // The joint stays on its 0.05 s but lets the ball go at once: pulling the flung ball back
    // would cut every launch by an amount that depends on the hold.
    if (ball.joint) {
        ball.joint->spring = 0;
        ball.joint->damper = 0;
    }
    ball.AddForce(impulse, platform::ForceMode::Impulse);
    ball.throwNumber = ThrowTrace::Throw(platform::Time::timeAsDouble() - downAt_, d, aimed,
                                         ball.transform().position(), ball.rb->velocity());

    platform::After(this, 0.05f, [this] {
        // Whatever ball is current by then; an enemy ball may have destroyed it meanwhile.
        Ball* thrown = currentBall.get();
        if (!thrown) return;
        if (thrown->joint) thrown->gameObject().scene().Destroy(*thrown->joint);
        thrown->throwed = true;
        thrown->DestroyBall(2);
    });
    platform::After(this, 0.25f, [this] {
        // Throwing comes back whatever the next ball's spawn runs into.
        struct Unlock {
            bool& lock;
            ~Unlock() { lock = false; }
        } unlock{throwLock};
        BallSpawn();
    });
    onThrow.Raise();
}

Vector3 PlayerController::HandVelocity() const {
    // The character walks by its transform, so its body reads no speed: the walk's own pace.
    const auto* mover = GetComponent<RigidbodyMover>();
    if (!mover || playerState != PlayerState::Walking) return Vector3::zero();
    return transform().TransformDirection({0, 0, mover->speed});
}

void PlayerController::OnCollisionEnter(const platform::Collision& collision) {
    Obstacle* obstacle = collision.gameObject().GetComponent<Obstacle>();
    if (!obstacle) return;
    obstacle->Break();
    Carrier().LoseBall(Data()->config.loseBallCountWhenCollision);
    animator->SetTrigger("damage");
    SetState(PlayerState::Waiting);
    platform::After(this, 0.5f, [this] { SetState(PlayerState::Walking); });
}

void PlayerController::OnTriggerEnter(platform::Collider& other) {
    if (!other.gameObject().CompareTag("Finish")) return;
    MirelEvents::EndGame(Mirel::DataContainer().Add(Mirel::kStateKey, true));
    SetState(PlayerState::Waiting);
    animator->SetTrigger("dance");
}

void PlayerController::StartGame(const Mirel::DataContainer&) {
    down = false;
    SetState(PlayerState::Walking);
}

void PlayerController::EndGame(const Mirel::DataContainer& container) {
    if (auto* mover = GetComponent<RigidbodyMover>()) mover->speed = 0;
    SetState(PlayerState::Waiting);
    if (Mirel::StateOf(container)) return;  // a won level leaves the character standing
    PlayEffect(ParticleType::BigEdxplosion, transform().position(), this);
    gameObject().SetActive(false);
}

void PlayerController::EnterEnemyBase(EnemyBase* enemyBase) {
    subscribedEnemyBase = enemyBase;
    SetState(PlayerState::Waiting);
}

void PlayerController::ExitEnemyBase() {
    subscribedEnemyBase.reset();
    SetState(PlayerState::Walking);
}

void PlayerController::Reflect(platform::TypeBuilder<PlayerController>& t) {
    t.Base<Mirel::DataBehaviour<PlayerController>>()
        .Field("head", &PlayerController::head, platform::kRequired)
        .Field("ballSpawnPoint", &PlayerController::ballSpawnPoint, platform::kRequired)
        .Field("playerState", &PlayerController::playerState)
        .Field("maxDistance", &PlayerController::maxDistance)
        .Field("ropePosition", &PlayerController::ropePosition)
        .Field("firstTouch", &PlayerController::firstTouch)
        .Method("ExitEnemyBase", &PlayerController::ExitEnemyBase);
}

}  // namespace Code
