#pragma once
// What the main camera shows of the play right now, measured on the screen without drawing: the
// character, the balloon hanging on the rope and the carrier, each as the rectangle its meshes
// cover. Level authors (bench/framing_run) and tests read from it how big the character looks
// and whether the balloon hides him or the carrier.
#include "platform/render/Camera.h"

namespace Code {

struct FramingSample {
    bool playing = false;   // the level is in play (after the menu, before the end)
    bool hanging = false;   // a balloon hangs on the rope (thrown ones fly off and don't count)
    bool charging = false;  // ...and a finger is held to charge it
    bool waiting = false;   // the character holds his place (an enemy base, a knock by an obstacle)
    bool characterSeen = false, ballSeen = false, carrierSeen = false;
    platform::ScreenRect character, ball, carrier;

    // The share (0..1) of the character's or the carrier's rectangle that the hanging balloon's
    // rectangle covers; 0 when either is not seen or no balloon hangs.
    float BallOverCharacter() const;
    float BallOverCarrier() const;
};

// Samples the active scene through Camera::main(); false when there is no camera or no player.
bool SampleFraming(FramingSample& out);

// Whether the hanging balloon covers more than `share` of the character's or the carrier's
// picture: the answer SampleFraming's BallOverCharacter() > share || BallOverCarrier() > share
// gives, to the last bit, for the per-frame fade. Most frames the meshes' bounds and the points
// that last gave each picture its edges already tell; every vertex is measured only when they
// do not.
class BallCover {
public:
    bool Above(float share);

private:
    platform::ScreenRectEdges balloon_, character_, carrier_;
    // Each picture's meshes, listed again only when the scene's layout changes; room for a
    // figure and what it carries, made with the level.
    static constexpr std::size_t kMeshRoom = 64;
    platform::MeshList balloonMeshes_{kMeshRoom}, characterMeshes_{kMeshRoom}, carrierMeshes_{kMeshRoom};
};

// A rectangle on the screen sure to hold every vertex `root` draws (what Camera::ScreenRectOf
// measures, before it clips to the screen), from one sphere round all its meshes: a few sums
// for the whole object instead of placing each mesh, and loose. Not known when the sphere
// reaches behind the near plane; `any` false when nothing is drawn.
struct SphereBounds {
    bool known = false, any = false;
    platform::ScreenRect rect;
    // Known to share nothing with `r`.
    bool Apart(const platform::ScreenRect& r) const;
};
SphereBounds SphereBoundsOf(const platform::Camera& cam, const platform::SceneObject& root);
// The same with the camera's projection * world-to-camera matrix worked out already.
SphereBounds SphereBoundsOf(const platform::Camera& cam, const platform::Matrix4x4& toClip, const platform::SceneObject& root);

// A rectangle sure to hold every vertex `root` draws, as SphereBoundsOf's, closer than its meshes'
// bound corners for round meshes: a sphere, or a capsule's two end balls (it is their hull, and a
// hull's outline is the one of its parts), is an ellipsoid in the world whose outline on the
// screen is worked out exactly; other meshes go by their box's corners. A pixel wider each side.
// False when a mesh reaches to the near plane or nothing is drawn.
bool RoundBoundsOf(const platform::Camera& cam, const platform::SceneObject& root, platform::ScreenRect& out);
bool RoundBoundsOf(const platform::Camera& cam, const platform::Matrix4x4& toClip, const platform::SceneObject& root,
                   platform::ScreenRect& out);

class Ball;
// The balloon on the rope now, or nullptr (none spawned, thrown, or burst).
Ball* HangingBall();

}  // namespace Code
