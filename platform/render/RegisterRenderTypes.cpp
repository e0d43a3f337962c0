/*
 * Enters the five rendering component classes in the registry it is given, each under a string
 * equal to its class name; it keeps no state of its own.
 */
#include "platform/render/RegisterRenderTypes.h"

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/Registry.h"

namespace platform {

void RegisterRenderTypes(Registry& registry) {
    registry.AddComponent<Camera>("Camera");
    registry.AddComponent<MeshRenderer>("MeshRenderer");
    registry.AddComponent<LineRenderer>("LineRenderer");
    registry.AddComponent<TrailRenderer>("TrailRenderer");
    registry.AddComponent<Light>("Light");
}

}  // namespace platform
