/*
 * Sums game time and scales the transform by one plus a sine of that sum.
 */
#include "ui/PulseScale.h"

#include <cmath>

#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/scene/Transform.h"

namespace Code::UIUtils {

void PulseScale::Awake() { authoredScale_ = transform().localScale(); }

void PulseScale::Update() {
    elapsed_ += platform::Time::deltaTime();
    // A period of zero or less holds the authored scale. With the defaults, the peak of 1.06 comes
    // at 0.3 s.
    float swing = period > 0 ? std::sin(elapsed_ / period * 2.0f * platform::Mathf::PI) : 0.0f;
    transform().setLocalScale(authoredScale_ * (1.0f + amplitude * swing));
}

void PulseScale::Reflect(platform::TypeBuilder<PulseScale>& t) {
    t.Field("amplitude", &PulseScale::amplitude).Field("period", &PulseScale::period);
}

}  // namespace Code::UIUtils
