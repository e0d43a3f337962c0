#pragma once
// Slides its object along a local direction at a steady speed, in every phase of the game
// (menu and end screen included), unlike Mover.
#include <cmath>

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
    // Dormant, it counts the time it moves, and its object waits where it is.
    Dormancy dormancy() const override { return Dormancy::Dozes; }
    void Doze() override;
    float dormantDrift() const override { return direction.magnitude() * std::fabs(speed); }

    static void Reflect(platform::TypeBuilder<ForwardMotion>& t);

private:
    TimedSlide slide_;
};

}  // namespace Code::Utils
