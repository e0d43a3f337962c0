#pragma once
// Turns its object to face the way it moves: every physics step it measures its world motion and,
// when it moved, turns toward that direction (world up kept up) by at most rotateSpeed degrees
// per second. Standing still keeps the rotation it has.
#include <memory>

#include "platform/scene/Component.h"
#include "platform/scene/Registry.h"
#include "utils/VelocityUtil.h"

namespace Code::Utils {

class RotateBymotion : public platform::Component {
public:
    float rotateSpeed = 45;  // degrees per second

    // Starts the motion tracker on its own transform.
    void Awake() override;
    // Every physics step: measure, then turn toward the motion.
    void FixedUpdate() override;
    // Dormant, it rests: it acts only on its body, which waits meanwhile.
    Dormancy dormancy() const override { return Dormancy::Rests; }

    static void Reflect(platform::TypeBuilder<RotateBymotion>& t);

private:
    std::unique_ptr<Mirel::Utils::VelocityUtil> velocityUtil;
};

}  // namespace Code::Utils
