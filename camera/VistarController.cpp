/*
 * Places two camera targets from the player's events and physics steps. The handlers only record
 * what target2 should do, by setting followTarget2 or starting moveBack_, and FixedUpdate reads
 * both at each step to choose who places it.
 */
#include "camera/VistarController.h"

#include "framework/MirelEvents.h"
#include "platform/tween/Timers.h"
#include "platform/tween/TransformTweens.h"
#include "player/Ball.h"
#include "player/PlayerController.h"

namespace Code {

PlayerController& VistarController::Player() {
    PlayerController* player = PlayerController::Instance();
    if (!player) throw platform::MissingReferenceError("VistarController needs a PlayerController in the scene");
    return *player;
}

void VistarController::OnEnable() {
    // Fetched before any Subscribe, so when Player() throws nothing is left half subscribed.
    PlayerController& player = Player();
    player.onSpawnBall.Subscribe(this, &VistarController::OnSpawnBall);
    player.onPreThrow.Subscribe(this, &VistarController::OnThrow);
    Mirel::MirelEvents::OnBootGameCompleted.Subscribe(this, &VistarController::BootGameCompleted);
}

void VistarController::OnDisable() {
    Mirel::MirelEvents::OnBootGameCompleted.Unsubscribe(this, &VistarController::BootGameCompleted);
    // Leaving the player's handlers behind would make a re-enabled follower hear every ball twice.
    if (PlayerController* player = PlayerController::Instance()) {
        // Instance() is tested instead of calling Player(), which would throw if the player went
        // first.
        player->onSpawnBall.Unsubscribe(this, &VistarController::OnSpawnBall);
        player->onPreThrow.Unsubscribe(this, &VistarController::OnThrow);
    }
}

void VistarController::FixedUpdate() {
    const platform::Vector3 player = Player().transform().position();
    target1->setPosition(player);
    // The player branch waits for moveBack_, since writing his position during the move would cut
    // it short.
    if (followTarget2)
        target2->setPosition(followTarget2->position());
    else if (restsOnPlayer_ && !moveBack_.IsActive())
        target2->setPosition(player);
}

void VistarController::OnSpawnBall(Ball& ball) { followTarget2 = &ball.transform(); }

void VistarController::OnThrow() {
    MoveTarget2ToPlayer();
    // For a throw at 1.0 s, FixedUpdate can take the ball branch until about 1.2 s.
    platform::After(this, kStopFollowingSeconds, [this] { followTarget2.reset(); });
}

void VistarController::BootGameCompleted(const Mirel::DataContainer&) { MoveTarget2ToPlayer(); }

void VistarController::MoveTarget2ToPlayer() {
    restsOnPlayer_ = true;
    // The goal is read once; if he walks on meanwhile, FixedUpdate's resting branch closes the gap
    // afterwards.
    moveBack_ = platform::MoveTo(*target2, Player().transform().position(), kMoveBackSeconds);
}

void VistarController::Reflect(platform::TypeBuilder<VistarController>& t) {
    t.Field("target1", &VistarController::target1, platform::kRequired)
        .Field("target2", &VistarController::target2, platform::kRequired)
        .Field("followTarget2", &VistarController::followTarget2);
}

}  // namespace Code
