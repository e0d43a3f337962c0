/*
 * Makes the rig creatable from templates by registering it under its "type" name.
 */
#include "platform/services/RegisterCameraRigTypes.h"

#include "platform/scene/Registry.h"
#include "platform/services/MultiTargetCamera.h"

namespace platform {

void RegisterCameraRigTypes(Registry& registry) { registry.AddComponent<MultiTargetCamera>("MultiTargetCamera"); }

}  // namespace platform
