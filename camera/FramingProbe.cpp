#include "camera/FramingProbe.h"

#include "carrier/Transporter.h"
#include "framework/MirelEvents.h"
#include "platform/render/Camera.h"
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

namespace {
// One object's picture: its cheap bounds now, its exact rectangle when asked for.
struct Picture {
    const platform::Camera& cam;
    const platform::SceneObject& object;
    bool boundsKnown = false, boundsSeen = false;
    platform::ScreenRect bounds;
    bool measured = false, seen = false;
    platform::ScreenRect rect;

    Picture(const platform::Camera& c, const platform::SceneObject& o) : cam(c), object(o) {
        boundsKnown = cam.ScreenBoundsOf(object, bounds, boundsSeen);
    }
    // Sure to be off the screen.
    bool Unseen() const { return boundsKnown && !boundsSeen; }
    void Measure() {
        if (!measured) seen = cam.ScreenRectOf(object, rect);
        measured = true;
    }
};

// Picture `what`'s share under the balloon; 0 without measuring where their bounds do not meet.
// Bounds hold the exact rectangles, and the overlap of larger rectangles is never smaller in
// floats either, so an empty overlap of the bounds means the exact one is empty too.
float ShareUnder(Picture& ball, Picture& what) {
    if (ball.Unseen() || what.Unseen()) return 0;
    if (ball.boundsKnown && what.boundsKnown && ball.bounds.OverlapArea(what.bounds) <= 0) return 0;
    ball.Measure();
    what.Measure();
    return Covered(what.seen, what.rect, ball.seen, ball.rect);
}
}  // namespace

bool BallCovers(float share) {
    const platform::Camera* cam = platform::Camera::main();
    PlayerController* player = PlayerController::Instance();
    if (!cam || !player) return false;
    // A share of 0 or more is never passed by a picture that is not covered at all; a negative
    // (or not-a-number) one is asked the long way.
    if (!(share >= 0)) {
        FramingSample s;
        return SampleFraming(s) && (s.BallOverCharacter() > share || s.BallOverCarrier() > share);
    }
    Ball* ball = HangingBall();
    if (!ball) return false;
    Picture balloon(*cam, ball->gameObject());
    Picture character(*cam, player->gameObject());
    if (ShareUnder(balloon, character) > share) return true;
    Transporter* carrier = Transporter::Instance();
    if (!carrier) return false;
    Picture carried(*cam, carrier->gameObject());
    return ShareUnder(balloon, carried) > share;
}

}  // namespace Code
