/*
 * Enters the camera's asset and component types in the registry, each under the name that data
 * refers to it by.
 */
#include "camera/register_camera_types.h"

#include "camera/CameraController.h"
#include "camera/CameraSetting.h"
#include "camera/DepthTexture.h"
#include "camera/SeeThroughBalloon.h"
#include "camera/VistarController.h"
#include "platform/scene/Registry.h"

// MultiTargetExtensions has only static operations and needs no entry.
void RegisterCameraTypes(platform::Registry& registry) {
    registry.AddAsset<Mirel::SOCodes::CameraSetting>("CameraSetting");
    registry.AddComponent<CameraController>("CameraController");
    // Registered without its namespace; templates give such bare names as "type", so changing one
    // breaks them.
    registry.AddComponent<Code::VistarController>("VistarController");
    registry.AddComponent<DepthTexture>("DepthTexture");
    registry.AddComponent<Code::SeeThroughBalloon>("SeeThroughBalloon");
}
