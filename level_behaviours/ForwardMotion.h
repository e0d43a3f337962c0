#pragma once
// Slides its object along a local direction at a steady speed, in every phase of the game
// (menu and end screen included), unlike Mover.
#include "level_behaviours/TimedMotion.h"
#include "platform/core/Vector.h"
#include "platform/scene/Component.h"
#include "platform/scene/Registry.h"

namespace Code::Utils {

class ForwardMotion : public platform::Component {
public:
    float speed = 2;
    platform::Vector3 direction{};  // local axes; its length scales the speed

    // Every physics step: on by direction times speed times the step (worked out from the time
    // it has moved; far from play the object waits where it is).
    void FixedUpdate() override;

    static void Reflect(platform::TypeBuilder<ForwardMotion>& t);

private:
    TimedSlide slide_;
};

}  // namespace Code::Utils
