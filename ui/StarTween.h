#pragma once
// A star on the end screen: invisible from its creation, then on its first frame it fades in and
// scales up to 1 after its delays, and switches its particle on when the scale-up ends. The
// starting scale is authored (usually 0).
#include "platform/effects/ParticleSystem.h"
#include "platform/scene/Component.h"
#include "platform/scene/Registry.h"
#include "platform/tween/Ease.h"
#include "ui/StarAppearance.h"

namespace Code::UIUtils {

class StarTween : public platform::Component {
public:
    platform::Ref<platform::ParticleSystem> starParticle;  // switched on when the scale-up ends
    float overallDelay = 0;  // added to both delays on the first frame
    float scaleDelay = 0;
    float fadeDelay = 0;
    platform::Ease scaleEase = platform::kDefaultEase;
    platform::Ease fadeEase = platform::kDefaultEase;
    float scaleDuration = 0.2f;
    float fadeDuration = 0.2f;

    static void Reflect(platform::TypeBuilder<StarTween>& t);

protected:
    // Fades the Image (required) and the Text (optional) on this object to alpha 0 at once.
    void Awake() override;
    // Adds overallDelay into the delay fields, then starts the fade-in and the scale-up.
    void Start() override;

private:
    StarAppearance appearance_;
};

}  // namespace Code::UIUtils
