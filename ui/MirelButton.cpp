/*
 * Passes accepted clicks to the base at once, but holds back its press and release handling until
 * the matching scale tween ends.
 */
#include "ui/MirelButton.h"

#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweening.h"

namespace Mirel::Utils::UI {

void MirelButton::Awake() {
    Button::Awake();
    transition = Transition::None;
}

void MirelButton::OnPointerClick(platform::PointerEventData& eventData) {
    if (isClicked) return;
    // Set before the base handles the click, so a click raised from inside a handler is dropped
    // too. With clicks at 0, 0.2 and 0.4 s, the second is ignored without extending the wait and
    // the third passes.
    isClicked = true;
    Button::OnPointerClick(eventData);
    platform::Ref<MirelButton> self(this);
    platform::After(this, kClickDebounce, [self] {
        // The button may be gone before the timer fires, so the Ref is checked.
        if (self) self->isClicked = false;
    });
}

void MirelButton::OnPointerDown(platform::PointerEventData& eventData) {
    platform::Ref<MirelButton> self(this);
    // The record is copied: the event system's own copy is gone by the time the shrink ends.
    platform::ScaleTo(transform(), kPressedScale, kScaleDuration).OnComplete([self, data = eventData]() mutable {
        if (self) self->Button::OnPointerDown(data);
    });
}

void MirelButton::OnPointerUp(platform::PointerEventData& eventData) {
    // No new tween is started on an object being torn down.
    if (gameObject().isDestroying()) return;
    platform::Ref<MirelButton> self(this);
    platform::ScaleTo(transform(), 1.0f, kScaleDuration)
        .SetEase(platform::Ease::OutBack, kReleaseOvershoot)
        .OnComplete([self, data = eventData]() mutable {
            if (self) self->Button::OnPointerUp(data);
        });
}

void MirelButton::Reflect(platform::TypeBuilder<MirelButton>& t) { t.Base<platform::Button>(); }

}  // namespace Mirel::Utils::UI
