#include "level_behaviours/ForwardMotion.h"

#include "platform/core/Time.h"
#include "platform/scene/Transform.h"
#include "platform/scene/Vicinity.h"

namespace Code::Utils {

void ForwardMotion::FixedUpdate() {
    platform::Transform& t = transform();
    const platform::Vector3 at = slide_.Advance(t, direction * speed, platform::Time::deltaTime());
    if (!platform::Vicinity::IsFar(at)) slide_.Write(t, at);
}

void ForwardMotion::Reflect(platform::TypeBuilder<ForwardMotion>& t) {
    t.Field("speed", &ForwardMotion::speed).Field("direction", &ForwardMotion::direction);
}

}  // namespace Code::Utils
