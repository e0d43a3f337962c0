#include "level_behaviours/Rotate.h"

#include "platform/core/Time.h"
#include "platform/scene/Transform.h"
#include "platform/scene/Vicinity.h"

void Rotate::Update() {
    platform::Transform& t = transform();
    const platform::Quaternion local = turn_.Advance(t, eulerAngles * speed, platform::Time::deltaTime());
    if (!platform::Vicinity::IsFar(t.position())) turn_.Write(t, local);
}

void Rotate::Reflect(platform::TypeBuilder<Rotate>& t) {
    t.Field("speed", &Rotate::speed).Field("eulerAngles", &Rotate::eulerAngles);
}
