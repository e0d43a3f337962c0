#pragma once
// The steps both star components share: start invisible, then fade in, scale up to 1 and switch
// the particle on when the scale-up ends.
#include "platform/effects/ParticleSystem.h"
#include "platform/scene/Component.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Code::UIUtils {

struct StarAppearance {
    platform::Ref<platform::Image> image;
    platform::Ref<platform::Text> text;  // optional

    // Finds the star's Image (throws MissingReferenceError without one) and its optional Text,
    // and fades both to alpha 0 at once.
    static StarAppearance HideAtStart(platform::Component& star);

    // Fades the text (if any) and the image to alpha 1 after `fadeDelay`, and scales the star to
    // a uniform 1 after `scaleDelay`; when the scale-up ends, `particle`'s object is switched on
    // (skipped when unset).
    void Appear(platform::Component& star, const platform::Ref<platform::ParticleSystem>& particle, float scaleDelay,
                float fadeDelay, platform::Ease scaleEase, platform::Ease fadeEase, float scaleDuration,
                float fadeDuration) const;
};

}  // namespace Code::UIUtils
