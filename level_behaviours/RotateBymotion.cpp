/*
 * Measures world motion with a tracker and slerps the rotation toward a look rotation along it, by
 * a limited angle per physics step. Awake creates the tracker that FixedUpdate uses, so it has to
 * run first.
 */
#include "level_behaviours/RotateBymotion.h"

#include <algorithm>

#include "platform/core/Quaternion.h"
#include "platform/core/Time.h"
#include "platform/scene/Transform.h"

namespace Code::Utils {

namespace {

using platform::Quaternion;

// `from` turned toward `to` by at most `maxDegrees`.
Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    const float angle = Quaternion::Angle(from, to);
    // No angle is left to divide by. Otherwise 90 degrees to go with 0.9 allowed gives a fraction
    // of 0.01, capped at 1 so the turn cannot overshoot.
    if (angle <= 0) return to;
    return Quaternion::SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

// The engine's approximate vector equality with zero: a length below 1e-5.
bool IsZero(platform::Vector3 v) { return v.sqrMagnitude() < 1e-10f; }

}  // namespace

void RotateBymotion::Awake() { velocityUtil = std::make_unique<Mirel::Utils::VelocityUtil>(transform()); }

void RotateBymotion::FixedUpdate() {
    velocityUtil->Update();
    const platform::Vector3 motion = velocityUtil->Motion();
    if (IsZero(motion)) return;
    const Quaternion look = Quaternion::LookRotation(motion.normalized(), platform::Vector3::up());
    transform().setRotation(RotateTowards(transform().rotation(), look, rotateSpeed * platform::Time::deltaTime()));
}

void RotateBymotion::Reflect(platform::TypeBuilder<RotateBymotion>& t) { t.Field("rotateSpeed", &RotateBymotion::rotateSpeed); }

}  // namespace Code::Utils
