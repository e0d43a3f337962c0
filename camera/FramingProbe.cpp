#include "camera/FramingProbe.h"

#include "carrier/Transporter.h"
#include "framework/MirelEvents.h"
#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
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
platform::Matrix4x4 ToClip(const platform::Camera& cam) { return cam.projectionMatrix() * cam.worldToCameraMatrix(); }

// The clip-space rows x, y and w of a point taken through `toClip` * `world`, worked in doubles.
struct ClipRows {
    double x[4], y[4], w[4];
    ClipRows(const platform::Matrix4x4& toClip, const platform::Matrix4x4& world) {
        const int rows[3] = {0, 1, 3};
        double* out[3] = {x, y, w};
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 4; ++col) {
                double sum = 0;
                for (int k = 0; k < 4; ++k) sum += double{toClip.at(rows[r], k)} * world.at(k, col);
                out[r][col] = sum;
            }
    }
};

// The screen span, along one axis, of the ball of radius `radius` round `centre` (in the space
// the rows take points from), a pixel wider each side; false when it reaches to the near plane.
bool BallSpan(const ClipRows& m, platform::Vector3 centre, double radius, float near, platform::ScreenRect& out) {
    auto row = [&](const double in[4], double r[4]) {
        for (int k = 0; k < 3; ++k) r[k] = radius * in[k];
        r[3] = in[0] * centre.x + in[1] * centre.y + in[2] * centre.z + in[3];
    };
    double x[4], y[4], w[4];
    row(m.x, x);
    row(m.y, y);
    row(m.w, w);
    // w is the distance in front of the eye: the ball's nearest point must be past the near plane.
    if (w[3] - std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]) <= near) return false;
    // The screen's edges of the ball: where the plane x - s w = 0 touches it, that is where
    // (a - s w) has as much offset as slope, a quadratic in s.
    auto dot = [](const double a[4], const double q[4]) { return a[3] * q[3] - a[0] * q[0] - a[1] * q[1] - a[2] * q[2]; };
    const double ww = dot(w, w);
    auto span = [&](const double a[4], float size, float& lo, float& hi) {
        const double aw = dot(a, w), half = std::sqrt(std::max(0.0, aw * aw - dot(a, a) * ww));
        lo = static_cast<float>(((aw - half) / ww * 0.5 + 0.5) * size - 1);
        hi = static_cast<float>(((aw + half) / ww * 0.5 + 0.5) * size + 1);
    };
    const platform::Vector2 screen = platform::Camera::ScreenSize();
    span(x, screen.x, out.min.x, out.max.x);
    span(y, screen.y, out.min.y, out.max.y);
    return true;
}

// The screen span of a box (in the space the rows take points from) from its corners, a pixel
// wider each side; false when a corner is not past the near plane.
bool BoxSpan(const ClipRows& m, platform::Vector3 lo, platform::Vector3 hi, float near, platform::ScreenRect& out) {
    const platform::Vector2 screen = platform::Camera::ScreenSize();
    for (int corner = 0; corner < 8; ++corner) {
        const double p[3] = {corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
        auto at = [&](const double r[4]) { return r[0] * p[0] + r[1] * p[1] + r[2] * p[2] + r[3]; };
        const double w = at(m.w);
        if (w <= near) return false;
        const platform::Vector2 s{static_cast<float>((at(m.x) / w * 0.5 + 0.5) * screen.x),
                                  static_cast<float>((at(m.y) / w * 0.5 + 0.5) * screen.y)};
        out.min = corner ? platform::Vector2::Min(out.min, s) : s;
        out.max = corner ? platform::Vector2::Max(out.max, s) : s;
    }
    out.min = out.min - platform::Vector2{1, 1};
    out.max = out.max + platform::Vector2{1, 1};
    return true;
}

// One object's picture: its cheap bounds now, its exact rectangle when asked for.
struct Picture {
    const platform::Camera& cam;
    const std::vector<const platform::MeshRenderer*>& meshes;
    platform::ScreenRectEdges& edges;  // kept from the last measure
    platform::ScreenBounds bounds;
    bool measured = false, seen = false;
    platform::ScreenRect rect;

    Picture(const platform::Camera& c, const std::vector<const platform::MeshRenderer*>& m, platform::ScreenRectEdges& e)
        : cam(c), meshes(m), edges(e), bounds(c.ScreenBoundsOf(m, &e)) {}
    // Sure to be off the screen.
    bool Unseen() const { return bounds.known && !bounds.seen; }
    void Measure() {
        if (!measured) seen = cam.ScreenRectOf(meshes, rect, &edges);
        measured = true;
    }
};

float Area(const platform::ScreenRect& r) { return r.width() * r.height(); }

float MostOf(platform::Vector3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

// The farthest corner of a box from its origin.
float Farthest(platform::Vector3 lo, platform::Vector3 hi) {
    const platform::Vector3 far{std::max(std::fabs(lo.x), std::fabs(hi.x)), std::max(std::fabs(lo.y), std::fabs(hi.y)),
                                std::max(std::fabs(lo.z), std::fabs(hi.z))};
    return far.magnitude();
}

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

bool RoundBoundsOf(const platform::Camera& cam, const platform::SceneObject& root, platform::ScreenRect& out) {
    return RoundBoundsOf(cam, ToClip(cam), root, out);
}

namespace {
// The meshes below an object as its walk meets them, or the same from a list made of them.
auto Below(const platform::SceneObject& root) {
    return [&root](auto&& f) { root.ForEachInChildren<platform::MeshRenderer>(f); };
}
auto Listed(const std::vector<const platform::MeshRenderer*>& meshes) {
    return [&meshes](auto&& f) {
        for (const platform::MeshRenderer* mr : meshes) f(mr);
    };
}

template <class Each>
bool RoundBoundsOver(const platform::Camera& cam, const platform::Matrix4x4& toClip, Each&& each, platform::ScreenRect& out) {
    const float near = cam.nearClipPlane;
    constexpr double kBall = 0.5 * (1 + 1e-4);  // the primitives' radius, widened far past their rounding
    bool ok = true, any = false;
    auto add = [&](const platform::ScreenRect& r) {
        out.min = any ? platform::Vector2::Min(out.min, r.min) : r.min;
        out.max = any ? platform::Vector2::Max(out.max, r.max) : r.max;
        any = true;
    };
    each([&](const platform::MeshRenderer* mr) {
        if (!ok) return;
        const ClipRows m(toClip, mr->transform().localToWorldMatrix());
        platform::ScreenRect r;
        switch (mr->mesh) {
            case platform::PrimitiveMesh::Sphere: ok = BallSpan(m, {0, 0, 0}, kBall, near, r); break;
            case platform::PrimitiveMesh::Capsule:
                ok = BallSpan(m, {0, 0.5f, 0}, kBall, near, r);
                if (ok) add(r);
                ok = ok && BallSpan(m, {0, -0.5f, 0}, kBall, near, r);
                break;
            default: {
                const platform::MeshData& mesh = platform::PrimitiveMeshData(mr->mesh);
                ok = BoxSpan(m, mesh.boundsMin, mesh.boundsMax, near, r);
            }
        }
        if (ok) add(r);
    });
    return ok && any;
}

template <class Each>
SphereBounds SphereBoundsOver(const platform::Camera& cam, const platform::Matrix4x4& toClip, const platform::SceneObject& root,
                              Each&& each) {
    // A point of a mesh is no farther from the root than the mesh's farthest box corner,
    // stretched by each object's largest scale and moved by its offset on the way up, whatever
    // the rotations.
    SphereBounds b;
    const platform::Transform& top = root.transform();
    float reach = 0;  // in the root's own space
    each([&](const platform::MeshRenderer* mr) {
        const platform::MeshData& mesh = platform::PrimitiveMeshData(mr->mesh);
        float r = Farthest(mesh.boundsMin, mesh.boundsMax);
        for (const platform::Transform* t = &mr->transform(); t && t != &top; t = t->parent())
            r = t->localPosition().magnitude() + MostOf(t->localScale()) * r;
        reach = std::max(reach, r);
        b.any = true;
    });
    if (!b.any) {
        b.known = true;
        return b;
    }
    for (const platform::Transform* t = &top; t; t = t->parent()) reach *= MostOf(t->localScale());
    // Widened far beyond the rounding of the vertices' own sums.
    const double radius = static_cast<double>(reach) * (1 + 1e-4) + 1e-4;
    const platform::Vector3 c = top.position();
    // The sphere is the unit ball u taken to c + radius u: rows x, y and w of its points in clip
    // space, as linear functions of (u, 1).
    auto row = [&](int i, double out[4]) {
        for (int k = 0; k < 3; ++k) out[k] = radius * toClip.at(i, k);
        out[3] = toClip.at(i, 0) * double{c.x} + toClip.at(i, 1) * double{c.y} + toClip.at(i, 2) * double{c.z} +
                 toClip.at(i, 3);
    };
    double x[4], y[4], w[4];
    row(0, x);
    row(1, y);
    row(3, w);
    // w is the distance in front of the eye: the nearest point of the sphere must be past the near plane.
    if (w[3] - std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]) <= cam.nearClipPlane) return b;
    // The screen's edges of the sphere: where the plane x - s w = 0 touches it, that is where
    // (a - s w) has as much offset as slope, a quadratic in s.
    auto dot = [](const double a[4], const double q[4]) { return a[3] * q[3] - a[0] * q[0] - a[1] * q[1] - a[2] * q[2]; };
    const double ww = dot(w, w);
    auto span = [&](const double a[4], float size, float& lo, float& hi) {
        const double aw = dot(a, w), half = std::sqrt(std::max(0.0, aw * aw - dot(a, a) * ww));
        lo = static_cast<float>(((aw - half) / ww * 0.5 + 0.5) * size - 1);  // a pixel more each side
        hi = static_cast<float>(((aw + half) / ww * 0.5 + 0.5) * size + 1);
    };
    const platform::Vector2 screen = platform::Camera::ScreenSize();
    span(x, screen.x, b.rect.min.x, b.rect.max.x);
    span(y, screen.y, b.rect.min.y, b.rect.max.y);
    b.known = true;
    return b;
}
}  // namespace

bool RoundBoundsOf(const platform::Camera& cam, const platform::Matrix4x4& toClip, const platform::SceneObject& root,
                   platform::ScreenRect& out) {
    return RoundBoundsOver(cam, toClip, Below(root), out);
}

bool SphereBounds::Apart(const platform::ScreenRect& r) const {
    if (!known) return false;
    return !any || rect.max.x <= r.min.x || rect.min.x >= r.max.x || rect.max.y <= r.min.y || rect.min.y >= r.max.y;
}

SphereBounds SphereBoundsOf(const platform::Camera& cam, const platform::SceneObject& root) {
    return SphereBoundsOf(cam, ToClip(cam), root);
}

SphereBounds SphereBoundsOf(const platform::Camera& cam, const platform::Matrix4x4& toClip, const platform::SceneObject& root) {
    return SphereBoundsOver(cam, toClip, root, Below(root));
}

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
    Picture balloon(*cam, balloonMeshes_.Of(ball->gameObject()), balloon_);
    const platform::Matrix4x4 toClip = ToClip(*cam);  // once for both round measures below
    // The balloon is round: its outline hugs it far closer than its box's corners do, so fewer
    // frames need every vertex of it.
    if (platform::ScreenRect round; balloon.bounds.known && balloon.bounds.seen && RoundBoundsOver(*cam, toClip, Listed(balloon.meshes), round)) {
        platform::ScreenRect& o = balloon.bounds.outer;
        o.min = platform::Vector2::Max(o.min, round.min);
        o.max = platform::Vector2::Min(o.max, round.max);
        balloon.bounds.seen = o.max.x > o.min.x && o.max.y > o.min.y;
    }
    Picture character(*cam, characterMeshes_.Of(player->gameObject()), character_);
    if (ShareAbove(balloon, character, share)) return true;
    Transporter* carrier = Transporter::Instance();
    if (!carrier) return false;
    // Most frames the balloon is nowhere near the carrier on the screen: then the carrier is
    // covered by none of it, as its meshes one by one would show.
    const std::vector<const platform::MeshRenderer*>& carried = carrierMeshes_.Of(carrier->gameObject());
    if ((balloon.measured ? balloon.seen : balloon.bounds.known) &&
        SphereBoundsOver(*cam, toClip, carrier->gameObject(), Listed(carried))
            .Apart(balloon.measured ? balloon.rect : balloon.bounds.outer))
        return false;
    Picture carriedPicture(*cam, carried, carrier_);
    return ShareAbove(balloon, carriedPicture, share);
}

}  // namespace Code
