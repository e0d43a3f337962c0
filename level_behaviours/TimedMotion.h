#pragma once
// Poses that follow from how long their mover has run instead of adding up every step: the
// pose after T seconds is worked out from T, so a mover far from play (platform::Vicinity) can
// skip writing it and be exactly where it belongs once it comes near. A pose changed by anyone
// else, or a new speed, starts the count again from where the object is.
#include "platform/core/Quaternion.h"
#include "platform/core/Vector.h"
#include "platform/scene/Transform.h"

namespace Code::Utils {

// A slide at a steady world velocity: `motion` along the object's own axes.
class TimedSlide {
public:
    // Counts `dt` more seconds and returns where the object belongs now.
    platform::Vector3 Advance(const platform::Transform& t, platform::Vector3 motion, float dt);
    // Counts them only (a dozing mover: where it belongs is worked out when it is written).
    void Count(const platform::Transform& t, platform::Vector3 motion, float dt);
    // Puts the object there (the caller decided it is near).
    void Write(platform::Transform& t, platform::Vector3 at);
    // Advances, and writes unless what the object carries is out of play where it now belongs.
    void Follow(platform::Transform& t, platform::Vector3 motion, float dt);

private:
    bool based_ = false;
    float reach_ = -1;  // of the colliders it carries, measured once
    platform::Vector3 origin_{}, velocity_{}, written_{};
    double seconds_ = 0;
};

// A steady turn about the object's own axes at `degreesPerSecond` (per axis, the limit of
// small turns about each: one fixed axis, whatever the frame rate).
class TimedTurn {
public:
    platform::Quaternion Advance(const platform::Transform& t, platform::Vector3 degreesPerSecond, float dt);
    void Count(const platform::Transform& t, platform::Vector3 degreesPerSecond, float dt);
    void Write(platform::Transform& t, platform::Quaternion local);
    void Follow(platform::Transform& t, platform::Vector3 degreesPerSecond, float dt);

private:
    float reach_ = -1;
    platform::Quaternion TurnSoFar() const;
    bool based_ = false;
    platform::Quaternion base_{}, written_{};
    platform::Vector3 rate_{};
    double seconds_ = 0;
};

}  // namespace Code::Utils
