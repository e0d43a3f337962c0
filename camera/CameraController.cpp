/*
 * Awake caches the rig that Start dereferences, so it must run first; Start only passes rig,
 * setting and duration on to MultiTargetExtensions, which makes the transition.
 */
#include "camera/CameraController.h"

#include "camera/MultiTargetExtensions.h"
#include "platform/services/MultiTargetCamera.h"
#include "platform/scene/SceneObject.h"

void CameraController::Awake() { multiTarget = GetComponent<platform::MultiTargetCamera>(); }

void CameraController::Start() { MultiTargetExtensions::DoTo(*multiTarget, *cameraSetting, kTransitionSeconds); }

void CameraController::Reflect(platform::TypeBuilder<CameraController>& t) {
    t.Field("cameraSetting", &CameraController::cameraSetting);
}
