#pragma once
// A star like StarTween that also twists by 60 degrees either way at once and eases back to
// where it was, and squashes its scale by random amounts in x and y.
#include "platform/effects/ParticleSystem.h"
#include "platform/scene/Component.h"
#include "platform/scene/Registry.h"
#include "platform/tween/Ease.h"
#include "ui/StarAppearance.h"

namespace Code::UIUtils {

class StarExtraTween : public platform::Component {
public:
    static constexpr int kTwistDegrees = 60;

    platform::Ref<platform::ParticleSystem> starParticle;  // switched on when the scale-up ends
    float overallDelay = 0;  // added to every delay on the first frame
    float scaleDelay = 0;
    float fadeDelay = 0;
    platform::Ease scaleEase = platform::kDefaultEase;
    platform::Ease fadeEase = platform::kDefaultEase;
    float scaleDuration = 0.2f;
    float fadeDuration = 0.2f;
    float rotateDuration = 0.2f;  // length of the twist back
    float rotateDelay = 0;
    float punchForce = 0;     // size of the random squash, in units of scale
    float punchDuration = 0;  // 0: no squash (the tweening library refuses it)
    float punchDelay = 0;

    static void Reflect(platform::TypeBuilder<StarExtraTween>& t);

protected:
    // Fades the Image (required) and the Text (optional) on this object to alpha 0 at once.
    void Awake() override;
    // Adds overallDelay into the delay fields, then starts the fade-in, scale-up, twist and squash.
    void Start() override;

private:
    StarAppearance appearance_;
};

}  // namespace Code::UIUtils
