#pragma once
// Slides its object at a steady velocity along its own axes, but only while a level is in play.
#include "level_behaviours/TimedMotion.h"
#include "platform/core/Vector.h"
#include "platform/scene/Component.h"
#include "platform/scene/Registry.h"

namespace Code::Utils {

class Mover : public platform::Component {
public:
    platform::Vector3 motion{};  // local units per second

    // Every physics step in the phase Game: on by motion times the step (worked out from the
    // time it has moved; far from play the object waits where it is).
    void FixedUpdate() override;
    // Dormant, it counts the time it moves, and its object waits where it is.
    Dormancy dormancy() const override { return Dormancy::Dozes; }
    void Doze() override;
    float dormantDrift() const override { return motion.magnitude(); }

    static void Reflect(platform::TypeBuilder<Mover>& t);

private:
    TimedSlide slide_;
};

}  // namespace Code::Utils
