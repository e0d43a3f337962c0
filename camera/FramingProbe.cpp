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
    platform::ScreenRectEdges& edges;  // kept from the last measure
    platform::ScreenBounds bounds;
    bool measured = false, seen = false;
    platform::ScreenRect rect;

    Picture(const platform::Camera& c, const platform::SceneObject& o, platform::ScreenRectEdges& e)
        : cam(c), object(o), edges(e), bounds(c.ScreenBoundsOf(o, &e)) {}
    // Sure to be off the screen.
    bool Unseen() const { return bounds.known && !bounds.seen; }
    void Measure() {
        if (!measured) seen = cam.ScreenRectOf(object, rect, &edges);
        measured = true;
    }
};

float Area(const platform::ScreenRect& r) { return r.width() * r.height(); }

// Whether picture `what`'s share under the balloon is above `share` (0 or more). The bounds hold
// the exact rectangles and the inner ones are held by them, and in floats a larger overlap or a
// smaller area never gives a smaller share: the share of the outer overlap over the inner area
// is at least the exact one, that of the inner overlap over the outer area at most.
// Settled by the bounds first, then by the balloon's exact rectangle (a mesh or two), and only
// then by the other picture's (many meshes).
bool ShareAbove(Picture& ball, Picture& what, float share) {
    if (ball.Unseen() || what.Unseen()) return false;
    if (!ball.bounds.known || !what.bounds.known) {
        ball.Measure();
        what.Measure();
        return Covered(what.seen, what.rect, ball.seen, ball.rect) > share;
    }
    // Settled from a rectangle sure to hold the balloon's (`most`) and one sure to lie inside it
    // (`least`), against the other picture's bounds; or left open.
    enum class Settled { Above, NotAbove, Open };
    auto settle = [&](const platform::ScreenRect& most, const platform::ScreenRect& least) {
        const float overlap = most.OverlapArea(what.bounds.outer);
        if (overlap <= 0 || overlap / Area(what.bounds.inner) <= share) return Settled::NotAbove;
        if (least.OverlapArea(what.bounds.inner) / Area(what.bounds.outer) > share) return Settled::Above;
        return Settled::Open;
    };
    if (!ball.measured) {
        const Settled s = settle(ball.bounds.outer, ball.bounds.inner);
        if (s != Settled::Open) return s == Settled::Above;
        ball.Measure();
    }
    if (!ball.seen) return false;
    const Settled s = settle(ball.rect, ball.rect);
    if (s != Settled::Open) return s == Settled::Above;
    what.Measure();
    return Covered(what.seen, what.rect, ball.seen, ball.rect) > share;
}
}  // namespace

bool BallCover::Above(float share) {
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
    Picture balloon(*cam, ball->gameObject(), balloon_);
    Picture character(*cam, player->gameObject(), character_);
    if (ShareAbove(balloon, character, share)) return true;
    Transporter* carrier = Transporter::Instance();
    if (!carrier) return false;
    Picture carried(*cam, carrier->gameObject(), carrier_);
    return ShareAbove(balloon, carried, share);
}

}  // namespace Code
