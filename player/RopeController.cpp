#include "player/RopeController.h"

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweening.h"
#include "player/Ball.h"
#include "player/MirelRope.h"
#include "player/PlayerController.h"

namespace Code {

namespace {

PlayerController& Player() {
    PlayerController* player = PlayerController::Instance();
    if (!player) throw platform::MissingReferenceError("no PlayerController in the scene for the rope");
    return *player;
}

}  // namespace

void RopeController::Awake() {
    // A rope goes 0.25 s after its throw and the next comes with the next ball; quick throws in
    // an enemy fight find more than two still going.
    constexpr int kRopesInPlay = 4;
    if (ropeTemplate) ropeTemplate.Prewarm(gameObject().scene(), kRopesInPlay);
}

void RopeController::OnEnable() {
    if (PlayerController* player = PlayerController::Instance())
        player->onSpawnBall.Subscribe(this, &RopeController::OnBallSpawn);
    else
        platform::Log::Error("RopeController: no PlayerController in the scene; balls will hang without a rope", this);
}

void RopeController::RopeSpawn() {
    const platform::Vector3 at = Player().transform().position();
    // Every ball gets a rope: they come from a pool.
    platform::SceneObject* rope = ropeTemplate.Spawn(*platform::Scene::Active(), &at, nullptr, nullptr);
    currentRope = rope->GetComponent<MirelRope>();
    if (!currentRope)
        throw platform::MissingReferenceError("the rope template \"" + ropeTemplate.path() + "\" has no MirelRope");
}

void RopeController::OnBallSpawn(Ball& ball) {
    RopeSpawn();
    MirelRope& rope = *currentRope;
    rope.handle1Target = Player().ropePosition;
    rope.handle2->SetParent(&ball.transform(), true);
    // Zero-length tweens: both ends snap on the tweens' next update.
    platform::LocalMoveTo(*rope.handle1, platform::Vector3::zero(), 0);
    platform::LocalMoveTo(*rope.handle2, platform::Vector3::zero(), 0);
}

void RopeController::Reflect(platform::TypeBuilder<RopeController>& t) {
    t.Field("ropeTemplate", &RopeController::ropeTemplate);
}

}  // namespace Code
