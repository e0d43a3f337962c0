/*
 * Derives the light's direction from its object's transform on each call, and registers its
 * colours and intensity by name.
 */
#include "platform/render/Light.h"

#include "platform/scene/Transform.h"

namespace platform {

Vector3 Light::direction() const { return transform().forward().normalized(); }

void Light::Reflect(TypeBuilder<Light>& t) {
    t.Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("ambientSky", &Light::ambientSky)
        .Field("ambientGround", &Light::ambientGround);
}

}  // namespace platform
