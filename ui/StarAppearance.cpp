/*
 * Splits a star's entrance into two calls. HideAtStart collects the graphics and makes them
 * transparent, leaving the scale alone, and Appear later starts separate fade and scale tweens.
 * HideAtStart must come first, since Appear uses the image without a check.
 */
#include "ui/StarAppearance.h"

#include <string>

#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweening.h"

namespace Code::UIUtils {
namespace {

platform::Tween Fade(platform::Graphic& graphic, float alpha, float duration) {
    // Captured by the tween's callbacks, which can run after this function has returned.
    platform::Ref<platform::Graphic> target(&graphic);
    return platform::FadeTo(
        graphic, [target] { return target->color(); }, [target](platform::Color c) { target->setColor(c); }, alpha,
        duration);
}

}  // namespace

StarAppearance StarAppearance::HideAtStart(platform::Component& star) {
    StarAppearance a;
    a.image = star.GetComponent<platform::Image>();
    if (!a.image)
        throw platform::MissingReferenceError(std::string(star.TypeName()) + " on \"" + star.gameObject().name +
                                              "\" needs an Image on the same object");
    a.text = star.GetComponent<platform::Text>();
    Fade(*a.image, 0, 0);
    if (a.text) Fade(*a.text, 0, 0);
    return a;
}

void StarAppearance::Appear(platform::Component& star, const platform::Ref<platform::ParticleSystem>& particle,
                            float scaleDelay, float fadeDelay, platform::Ease scaleEase, platform::Ease fadeEase,
                            float scaleDuration, float fadeDuration) const {
    if (text) Fade(*text, 1, fadeDuration).SetEase(fadeEase).SetDelay(fadeDelay);
    Fade(*image, 1, fadeDuration).SetEase(fadeEase).SetDelay(fadeDelay);
    platform::ScaleTo(star.transform(), 1.0f, scaleDuration)
        .SetEase(scaleEase)
        .SetDelay(scaleDelay)
        .OnComplete([particle] {
            // With scaleDelay 0.5 and scaleDuration 0.2 this runs at about 0.7 s, whether or not
            // the fades have ended.
            if (particle) particle->gameObject().SetActive(true);
        });
}

}  // namespace Code::UIUtils
