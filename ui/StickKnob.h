#pragma once
// The knob of an on-screen stick: it follows the stick's input away from the centre, so the
// player sees which way the stick is pushed (the stick itself draws nothing).
#include "platform/core/Vector.h"
#include "platform/scene/Component.h"
#include "platform/scene/Registry.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectLayout.h"

namespace Code::UIUtils {

class StickKnob : public platform::Component {
public:
    platform::Ref<platform::Joystick> joystick;
    platform::Ref<platform::RectLayout> knob;
    float reach = 110;  // canvas units the knob travels for a full push

    static void Reflect(platform::TypeBuilder<StickKnob>& t);

protected:
    // Keeps the knob's authored place as the centre.
    void Awake() override;
    void LateUpdate() override;

private:
    platform::Vector2 min_, max_;
};

}  // namespace Code::UIUtils
