#pragma once
// On the character: every frame it tells the level where play is (platform::Vicinity): what the
// main camera can show (its view out to the far plane) and a sphere round the character for
// what can touch it soon (out to the camera's distance from it). The view is grown by how far
// the camera may move and turn before the next frame sets play again, so a piece wakes before
// it can come into view. With no camera nothing is far.
#include "platform/core/Quaternion.h"
#include "platform/core/Vector.h"
#include "platform/scene/Component.h"
#include "platform/scene/Registry.h"

namespace Code::Utils {

class PlayArea : public platform::Component {
public:
    // What the camera may move and turn in one frame beyond what it did in the last one: the
    // largest seen from one frame's setting of play to the next frame's picture, on every level
    // played by the bot at 60 frames a second (bench/camera_reach_run), with room to spare.
    static constexpr float kLeastMove = 1.0f;    // world units
    static constexpr float kLeastTurn = 0.04f;   // radians
    // The allowance grows with what the camera did since the last frame, twice over (a slow
    // frame moves it farther; smooth damping and eased turns never double their pace in a frame).
    static constexpr float kPaceFactor = 2.0f;

    // What leaves play dozes off only after this long out of it (game seconds): the camera's
    // opening swing (a second) and a balloon flying past don't put a piece off and wake it again.
    static constexpr float kSettle = 1.0f;

    // After everything moved this frame: the next frame's movers see it.
    void LateUpdate() override;
    void OnDisable() override;

    // Where the camera stood when play was last set (the benchmark compares it with later frames).
    bool setPlay() const { return seen_; }
    platform::Vector3 lastEye() const { return eye_; }
    platform::Quaternion lastRotation() const { return rotation_; }

    static void Reflect(platform::TypeBuilder<PlayArea>& t);

private:
    bool seen_ = false;  // eye_ and rotation_ hold a camera pose
    platform::Vector3 eye_{};
    platform::Quaternion rotation_{};
};

}  // namespace Code::Utils
