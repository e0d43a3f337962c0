/*
 * Start looks up the camera before setting its depth mode; Reflect registers no fields.
 */
#include "camera/DepthTexture.h"

#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"

void DepthTexture::Start() {
    cam = GetComponent<platform::Camera>();
    cam->depthTextureMode = platform::DepthTextureMode::Depth;
}

void DepthTexture::Reflect(platform::TypeBuilder<DepthTexture>&) {}
