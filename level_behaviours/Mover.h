#pragma once
// Slides its object at a steady velocity along its own axes, but only while a level is in play.
#include "platform/core/Vector.h"
#include "platform/scene/Component.h"
#include "platform/scene/Registry.h"

namespace Code::Utils {

class Mover : public platform::Component {
public:
    platform::Vector3 motion{};  // local units per second

    // Every physics step in the phase Game: moves by motion times the step.
    void FixedUpdate() override;

    static void Reflect(platform::TypeBuilder<Mover>& t);
};

}  // namespace Code::Utils
