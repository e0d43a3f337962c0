/*
 * Feeds the velocity direction * speed to one TimedSlide, which FixedUpdate has move the object
 * and Doze has only count; both must pass the same velocity.
 */
#include "level_behaviours/ForwardMotion.h"

#include "platform/core/Time.h"
#include "platform/scene/Transform.h"

namespace Code::Utils {

void ForwardMotion::FixedUpdate() {
    slide_.Follow(transform(), direction * speed, platform::Time::deltaTime());
}

void ForwardMotion::Doze() { slide_.Count(transform(), direction * speed, platform::Time::deltaTime()); }

void ForwardMotion::Reflect(platform::TypeBuilder<ForwardMotion>& t) {
    t.Field("speed", &ForwardMotion::speed).Field("direction", &ForwardMotion::direction);
}

}  // namespace Code::Utils
