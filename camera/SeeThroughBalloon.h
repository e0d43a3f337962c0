#pragma once
// Keeps the character and the carrier readable behind the balloon on the rope: the balloon hangs
// between the camera and the character, and a fully charged one is as wide as he is tall, so no
// camera angle behind him keeps both clear. While the hanging balloon covers more than
// `coverToFade` of the character's or the carrier's picture, it fades to `seeThroughAlpha` over
// `fadeSeconds`, and back when it no longer does. A thrown balloon is solid again at once.
// Sits on the camera rig. Template use:
//   {"type": "SeeThroughBalloon", "seeThroughAlpha": 0.45, "coverToFade": 0.15, "fadeSeconds": 0.15}
#include <vector>

#include "camera/FramingProbe.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Registry.h"

namespace Code {

class Ball;

class SeeThroughBalloon : public platform::Component {
public:
    float seeThroughAlpha = 0.45f;  // the balloon's opacity while it hides something
    float coverToFade = 0.15f;      // share of the character's or carrier's picture it may cover
    float fadeSeconds = 0.15f;      // from solid to see-through and back

    // Makes room for a balloon's meshes with the level, not at its first balloon.
    void Awake() override;
    // After every frame's moves: measures the cover and fades the balloon.
    void LateUpdate() override;
    // Leaves the balloon it faded solid.
    void OnDisable() override;

    // The balloon's opacity now (1: solid).
    float Opacity() const { return opacity_; }

    static void Reflect(platform::TypeBuilder<SeeThroughBalloon>& t);

private:
    struct Part {
        platform::Ref<platform::MeshRenderer> renderer;
        float alpha = 1;  // as authored
    };
    void Take(Ball* ball);
    void Apply();

    platform::Ref<Ball> balloon_;  // the balloon being faded
    std::vector<Part> parts_;
    float opacity_ = 1;
    BallCover cover_;
};

}  // namespace Code
