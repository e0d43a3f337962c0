/*
 * Runs the shared star entrance and adds a twist and a squash. Awake hides the star, and Start
 * sets up all the tweens together, each with its own delay. The scale-up and the squash both act
 * on the transform's scale, so their delays and durations decide whether they overlap.
 */
#include "ui/StarExtraTween.h"

#include "platform/core/Random.h"
#include "platform/tween/Tweening.h"
#include "utils/Extensions.h"

namespace Code::UIUtils {

void StarExtraTween::Awake() { appearance_ = StarAppearance::HideAtStart(*this); }

void StarExtraTween::Start() {
    // The sums are written back into the fields, so this must run only once: with overallDelay
    // 0.5, a scaleDelay of 0.2 becomes 0.7, and a second run would make it 1.2.
    scaleDelay += overallDelay;
    fadeDelay += overallDelay;
    rotateDelay += overallDelay;
    punchDelay += overallDelay;
    appearance_.Appear(*this, starParticle, scaleDelay, fadeDelay, scaleEase, fadeEase, scaleDuration, fadeDuration);

    // The twist: a jump by a, then an eased turn by -a starting at the same moment.
    const float a = static_cast<float>(Mirel::Utils::Extensions::WithRandomSign(kTwistDegrees, 0.5f));
    platform::LocalRotateBy(transform(), {0, 0, a}, 0).SetEase(platform::Ease::OutSine).SetDelay(rotateDelay);
    // With a = 60 the star jumps by 60 degrees and then turns back by 60.
    platform::LocalRotateBy(transform(), {0, 0, -a}, rotateDuration).SetEase(platform::Ease::OutSine).SetDelay(rotateDelay);

    const float u1 = platform::Random::value();
    const float u2 = platform::Random::value();
    // With punchForce 0.2 and u1 = 0.5, x is punched by -0.1; z gets no punch.
    platform::PunchScale(transform(), {-u1 * punchForce, -u2 * punchForce, 0}, punchDuration, 0, 1.0f)
        .SetDelay(punchDelay)
        .SetEase(platform::Ease::OutExpo);
}

void StarExtraTween::Reflect(platform::TypeBuilder<StarExtraTween>& t) {
    t.Field("starParticle", &StarExtraTween::starParticle)
        .Field("overallDelay", &StarExtraTween::overallDelay)
        .Field("scaleDelay", &StarExtraTween::scaleDelay)
        .Field("fadeDelay", &StarExtraTween::fadeDelay)
        .Field("scaleEase", &StarExtraTween::scaleEase)
        .Field("fadeEase", &StarExtraTween::fadeEase)
        .Field("scaleDuration", &StarExtraTween::scaleDuration)
        .Field("fadeDuration", &StarExtraTween::fadeDuration)
        .Field("rotateDuration", &StarExtraTween::rotateDuration)
        .Field("rotateDelay", &StarExtraTween::rotateDelay)
        .Field("punchForce", &StarExtraTween::punchForce)
        .Field("punchDuration", &StarExtraTween::punchDuration, platform::Range{0.001, 60})
        .Field("punchDelay", &StarExtraTween::punchDelay);
}

}  // namespace Code::UIUtils
