#include "utils/VelocityUtil.h"

#include "platform/core/Time.h"

namespace Mirel::Utils {

void VelocityUtil::Update() {
    const platform::Vector3 p = _transform->position();
    const float dt = platform::Time::deltaTime();
    // Dividing by a zero step would send infinities on to the animator.
    if (dt <= 0) return;
    motion = (p - lastPosition) / dt;
    speed = motion.magnitude();
    lastPosition = p;
}

}  // namespace Mirel::Utils
