#include "camera/FramingProbe.h"

#include "carrier/Transporter.h"
#include "framework/MirelEvents.h"
#include "platform/scene/SceneObject.h"
#include "player/Ball.h"
#include "player/PlayerController.h"

namespace Code {

namespace {
float Covered(bool seen, const platform::ScreenRect& what, bool ballSeen, const platform::ScreenRect& ball) {
    float area = what.width() * what.height();
    return seen && ballSeen && area > 0 ? what.OverlapArea(ball) / area : 0.0f;
}
}  // namespace

float FramingSample::BallOverCharacter() const { return Covered(characterSeen, character, ballSeen, ball); }
float FramingSample::BallOverCarrier() const { return Covered(carrierSeen, carrier, ballSeen, ball); }

Ball* HangingBall() {
    PlayerController* player = PlayerController::Instance();
    // The current ball is the thrown one from the throw until the next spawns (or for good when
    // the carrier is empty); a thrown ball has lost its joint 0.05 s into the throw.
    Ball* ball = player && !player->ThrowLock() ? player->CurrentBall() : nullptr;
    return ball && ball->joint ? ball : nullptr;
}

bool SampleFraming(FramingSample& out) {
    const platform::Camera* cam = platform::Camera::main();
    PlayerController* player = PlayerController::Instance();
    if (!cam || !player) return false;
    out = FramingSample{};
    out.playing = Mirel::MirelEvents::gameState == GameState::Game;
    out.waiting = player->playerState == PlayerState::Waiting;
    out.characterSeen = cam->ScreenRectOf(player->gameObject(), out.character);
    if (Ball* ball = HangingBall()) {
        out.hanging = true;
        out.charging = player->Down();
        out.ballSeen = cam->ScreenRectOf(ball->gameObject(), out.ball);
    }
    if (Transporter* carrier = Transporter::Instance())
        out.carrierSeen = cam->ScreenRectOf(carrier->gameObject(), out.carrier);
    return true;
}

}  // namespace Code
