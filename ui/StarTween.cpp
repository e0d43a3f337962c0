/*
 * Hides the star in Awake and hands its timings to the shared entrance in Start, so this class
 * holds little more than the settings.
 */
#include "ui/StarTween.h"

namespace Code::UIUtils {

void StarTween::Awake() { appearance_ = StarAppearance::HideAtStart(*this); }

void StarTween::Start() {
    // Changes the field itself: 0.2 with an overallDelay of 0.5 stays 0.7 from here on.
    scaleDelay += overallDelay;
    fadeDelay += overallDelay;
    appearance_.Appear(*this, starParticle, scaleDelay, fadeDelay, scaleEase, fadeEase, scaleDuration, fadeDuration);
}

void StarTween::Reflect(platform::TypeBuilder<StarTween>& t) {
    t.Field("starParticle", &StarTween::starParticle)
        .Field("overallDelay", &StarTween::overallDelay)
        .Field("scaleDelay", &StarTween::scaleDelay)
        .Field("fadeDelay", &StarTween::fadeDelay)
        .Field("scaleEase", &StarTween::scaleEase)
        .Field("fadeEase", &StarTween::fadeEase)
        .Field("scaleDuration", &StarTween::scaleDuration)
        .Field("fadeDuration", &StarTween::fadeDuration);
}

}  // namespace Code::UIUtils
