/*
 * Fades the opacity of one full-screen image. Both public calls share a helper and differ only in
 * the target alpha, 1 to cover the screen and 0 to clear it.
 */
#include "ui/GlobalUI.h"

#include "platform/tween/Tweening.h"

namespace Code {

void GlobalUI::Blackout(float duration, float delay) { FadeBackground(1, duration, delay); }

void GlobalUI::Whiteout(float duration, float delay) { FadeBackground(0, duration, delay); }

void GlobalUI::FadeBackground(float alpha, float duration, float delay) {
    platform::Image& image = *darkBg;
    // The callbacks run after this call has returned, so they hold the image by reference object
    // and need nothing from this component.
    platform::Ref<platform::Image> target(&image);
    platform::FadeTo(
        image, [target] { return target->color(); }, [target](platform::Color c) { target->setColor(c); }, alpha,
        duration)
        .SetDelay(delay);
}

void GlobalUI::Reflect(platform::TypeBuilder<GlobalUI>& t) {
    t.Field("darkBg", &GlobalUI::darkBg, platform::kRequired).Method("Blackout", &GlobalUI::Blackout).Method("Whiteout", &GlobalUI::Whiteout);
}

}  // namespace Code
