/*
 * Works out a pose from a base, a rate and the seconds counted since that base, so skipped writes
 * lose nothing. Count keeps those three up to date, Advance counts and returns the pose, and
 * Follow writes it when near play. Write stores the pose as read back, which the next Count
 * compares with the transform to notice a change made elsewhere.
 */
#include "level_behaviours/TimedMotion.h"

#include <cmath>

#include "platform/physics/Physics.h"
#include "platform/scene/Vicinity.h"

namespace Code::Utils {

using platform::Quaternion;
using platform::Vector3;

Vector3 TimedSlide::Advance(const platform::Transform& t, Vector3 motion, float dt) {
    Count(t, motion, dt);
    return origin_ + velocity_ * static_cast<float>(seconds_);
}

void TimedSlide::Count(const platform::Transform& t, Vector3 motion, float dt) {
    const Vector3 velocity = t.rotation() * motion;
    // A skipped write leaves both the transform and written_ alone, so waiting far away does not
    // restart the count.
    if (!based_ || t.position() != written_) {
        based_ = true;
        origin_ = written_ = t.position();
        velocity_ = velocity;
        seconds_ = 0;
    } else if (velocity != velocity_) {
        // The old velocity is folded in first: 2 units a second for 3 seconds moves the origin by
        // 6, so a new speed starts without a jump.
        origin_ = origin_ + velocity_ * static_cast<float>(seconds_);
        velocity_ = velocity;
        seconds_ = 0;
    }
    seconds_ += dt;
}

void TimedSlide::Follow(platform::Transform& t, Vector3 motion, float dt) {
    if (reach_ < 0) reach_ = platform::Physics::CollidersReach(t);
    const Vector3 at = Advance(t, motion, dt);
    // Out of play both where it belongs and where it was left (a query may look there), with
    // what it covers in the step to come.
    const float extent = reach_ + velocity_.magnitude() * dt;
    if (!platform::Vicinity::IsFar(at, extent) || !platform::Vicinity::IsFar(t.position(), extent)) Write(t, at);
}

void TimedSlide::Write(platform::Transform& t, Vector3 at) {
    t.setPosition(at);
    written_ = t.position();  // as the transform keeps it (a parent's pose rounds it)
}

Quaternion TimedTurn::TurnSoFar() const {
    const float rate = rate_.magnitude();
    if (rate == 0) return {};
    // Whole turns are dropped in double before narrowing: 90 degrees a second for 5 seconds is
    // 450, which becomes 90.
    const double degrees = std::fmod(static_cast<double>(rate) * seconds_, 360.0);
    return Quaternion::AngleAxis(static_cast<float>(degrees), rate_ / rate);
}

Quaternion TimedTurn::Advance(const platform::Transform& t, Vector3 degreesPerSecond, float dt) {
    Count(t, degreesPerSecond, dt);
    return base_ * TurnSoFar();
}

void TimedTurn::Count(const platform::Transform& t, Vector3 degreesPerSecond, float dt) {
    if (!based_ || t.localRotation() != written_) {
        based_ = true;
        base_ = written_ = t.localRotation();
        rate_ = degreesPerSecond;
        seconds_ = 0;
    } else if (degreesPerSecond != rate_) {
        // Needs the old rate_ and seconds_, so it comes before both are replaced.
        base_ = base_ * TurnSoFar();
        rate_ = degreesPerSecond;
        seconds_ = 0;
    }
    seconds_ += dt;
}

void TimedTurn::Follow(platform::Transform& t, Vector3 degreesPerSecond, float dt) {
    // What it carries reaches no farther from its pivot at any turn.
    if (reach_ < 0) reach_ = platform::Physics::CollidersReach(t);
    const Quaternion local = Advance(t, degreesPerSecond, dt);
    if (!platform::Vicinity::IsFar(t.position(), reach_)) Write(t, local);
}

void TimedTurn::Write(platform::Transform& t, Quaternion local) {
    t.setLocalRotation(local);
    written_ = t.localRotation();
}

}  // namespace Code::Utils
