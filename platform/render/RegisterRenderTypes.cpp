#include "platform/render/RegisterRenderTypes.h"

#include "platform/render/Camera.h"
#include "platform/scene/Registry.h"

namespace platform {

void RegisterRenderTypes(Registry& registry) { registry.AddComponent<Camera>("Camera"); }

}  // namespace platform
