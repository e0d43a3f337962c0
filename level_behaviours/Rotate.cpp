/*
 * Turns its object at eulerAngles * speed through turn_: Update applies the turn, Doze only counts
 * its time, both at the same rate.
 */
#include "level_behaviours/Rotate.h"

#include "platform/core/Time.h"
#include "platform/scene/Transform.h"

void Rotate::Update() {
    turn_.Follow(transform(), eulerAngles * speed, platform::Time::deltaTime());
}

void Rotate::Doze() { turn_.Count(transform(), eulerAngles * speed, platform::Time::deltaTime()); }

void Rotate::Reflect(platform::TypeBuilder<Rotate>& t) {
    t.Field("speed", &Rotate::speed).Field("eulerAngles", &Rotate::eulerAngles);
}
