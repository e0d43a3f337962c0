#pragma once
// The player character: turns fingers into the charge-and-throw cycle of the ball that hangs from
// it, pays for every new ball with a carried ball, walks or waits, and reacts to obstacles, the
// finish line and the end of play. The rest of the game reaches it as PlayerController::Instance().
#include "framework/DataBehaviour.h"
#include "framework/DataContainer.h"
#include "platform/scene/HandlerList.h"
#include "platform/scene/Object.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Transform.h"
#include "player/PlayerState.h"

namespace platform {
class Animator;
class Collider;
class Rigidbody;
struct Collision;
struct Finger;
}  // namespace platform

namespace Code {

class Ball;
class EnemyBase;

class PlayerController : public Mirel::DataBehaviour<PlayerController> {
public:
    platform::Ref<platform::Transform> head;            // where enemies aim their throws
    platform::Ref<platform::Transform> ballSpawnPoint;  // where each new ball appears
    PlayerState playerState = PlayerState::Waiting;     // Waiting from creation until play starts
    float maxDistance = 4;  // stretch at which the spring reaches its top strength; clamp of the tension

    // The player's events; only the player raises them. Subscribe with (target, member function).
    platform::HandlerList<> onThrow;            // raised after the throw impulse
    platform::HandlerList<> onPreThrow;         // raised first when a throw goes ahead
    platform::HandlerList<Ball&> onSpawnBall;   // raised when a new ball hangs from the character

private:
    float ballScale = 0;   // charge scale of the hanging ball; 0.5 from the first physics step on
    bool down = false;     // a finger is held for charging
    float tension = 0;     // current rope tension
    platform::Ref<Ball> currentBall;  // the ball on the rope, or the last one thrown until the next spawns
    platform::Ref<platform::Rigidbody> rb;  // the body every ball's spring joint connects to
    bool throwLock = false;  // true from a throw until the next ball has spawned 0.25 s later

public:
    platform::Ref<platform::Transform> ropePosition;    // hand point the rope's near end follows
    platform::Ref<platform::Animator> animator;         // the character's animator, found at creation
    platform::Ref<EnemyBase> subscribedEnemyBase;       // the enemy base holding the character, if any
    bool firstTouch = false;                            // authored; nothing reads it

    // Called by an enemy base the character enters while it still has enemies: hold and aim at it.
    void EnterEnemyBase(EnemyBase* enemyBase);
    // Called by an enemy base when it is cleared (or entered empty): forget it and walk on.
    void ExitEnemyBase();

    // Read-only views of the charge, for the camera, the rope and tests.
    float BallScale() const { return ballScale; }
    bool Down() const { return down; }
    float Tension() const { return tension; }
    bool ThrowLock() const { return throwLock; }
    // The ball on the rope (or the last thrown one), or nullptr once it is gone.
    Ball* CurrentBall() const { return currentBall.get(); }
    // How fast the hand moves the ball it holds: the walking pace, or nothing while waiting.
    platform::Vector3 HandVelocity() const;

    // The charge's formulas, for whatever must foresee a throw (the bot): the ball's mass at a
    // charge scale, the scale after charging `dt` more seconds, the throw direction's height for
    // a ball size, and the stretch throw's impulse for a stretch (with the current direction).
    static float MassFor(const Mirel::SOCodes::Config& config, float scale);
    static float GrownScale(const Mirel::SOCodes::Config& config, float scale, float dt);
    static float ThrowHeightFor(const Mirel::SOCodes::Config& config, float size);
    static platform::Vector3 StretchImpulse(const Mirel::SOCodes::Config& config, float stretch);
    // The same with the aim's height (throwDirection.y) given, as a ball of another size sets it.
    static platform::Vector3 StretchImpulse(const Mirel::SOCodes::Config& config, float stretch, float throwHeight);

    // Waiting from creation; takes its body and the first animator on itself or below.
    void Awake() override;
    // Fingers, OnStartGame and OnEndGame are heard while the player is active.
    void OnEnable() override;
    void OnDisable() override;
    // Charges the hanging ball while a finger is held in play.
    void FixedUpdate() override;
    // Writes a "player" trace record when the state changed since the last one.
    void LateUpdate() override;
    // Running into an obstacle breaks it, costs carried balls and holds the player 0.5 s.
    void OnCollisionEnter(const platform::Collision& collision) override;
    // The finish line ends the level as won.
    void OnTriggerEnter(platform::Collider& other) override;

    static void Reflect(platform::TypeBuilder<PlayerController>& t);

private:
    void FingerDown(const platform::Finger& finger);
    void FingerUp(const platform::Finger& finger);
    void TactorOnOnFingerUpdate(const platform::Finger& finger);
    void StartGame(const Mirel::DataContainer& container);
    void EndGame(const Mirel::DataContainer& container);

    void BallSpawn();
    void Throw();
    void UseTension();
    void SetThrowHeight();
    bool InPlay() const;
    void SetState(PlayerState state);
    void TraceStateChange();

    double downAt_ = 0;                           // game time of the finger-down that started the charge
    PlayerState tracedState_ = PlayerState::Waiting;  // the state the trace last showed
};

}  // namespace Code
