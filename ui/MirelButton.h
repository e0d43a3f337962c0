#pragma once
// A button that shrinks while pressed and springs back with an overshoot when released, and
// that ignores a second click within kClickDebounce seconds of the first. The base shows no
// colour states: all feedback is the scale.
#include "platform/ui/Button.h"

namespace Mirel::Utils::UI {

class MirelButton : public platform::Button {
public:
    static constexpr float kPressedScale = 0.9f;
    static constexpr float kScaleDuration = 0.2f;  // press and release alike
    static constexpr float kReleaseOvershoot = 4.0f;
    static constexpr float kClickDebounce = 0.3f;

    // Raises onClick unless a click was accepted less than kClickDebounce ago (tween time).
    void OnPointerClick(platform::PointerEventData& eventData) override;
    // Shrinks to kPressedScale; the base's press handling runs when the shrink ends.
    void OnPointerDown(platform::PointerEventData& eventData) override;
    // Springs back to 1 with an out-back overshoot; the base's release handling runs when it ends.
    void OnPointerUp(platform::PointerEventData& eventData) override;

    static void Reflect(platform::TypeBuilder<MirelButton>& t);

protected:
    // Runs the base's creation step, then switches its colour transition off.
    void Awake() override;

private:
    bool isClicked = false;  // a click is being debounced
};

}  // namespace Mirel::Utils::UI
