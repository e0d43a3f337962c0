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

bool SampleFraming(FramingSample& out) {
    const platform::Camera* cam = platform::Camera::main();
    PlayerController* player = PlayerController::Instance();
    if (!cam || !player) return false;
    out = FramingSample{};
    out.playing = Mirel::MirelEvents::gameState == GameState::Game;
    out.waiting = player->playerState == PlayerState::Waiting;
    out.characterSeen = cam->ScreenRectOf(player->gameObject(), out.character);
    // The ball on the rope: the current one while the finger holds it (a thrown one flies off).
    if (Ball* ball = player->CurrentBall(); ball && player->Down() && !player->ThrowLock()) {
        out.charging = true;
        out.ballSeen = cam->ScreenRectOf(ball->gameObject(), out.ball);
    }
    if (Transporter* carrier = Transporter::Instance())
        out.carrierSeen = cam->ScreenRectOf(carrier->gameObject(), out.carrier);
    return true;
}

}  // namespace Code
