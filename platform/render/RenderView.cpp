/*
 * Turns a camera's pose and lens into the matrices used for drawing, and maps world points and
 * lengths to pixels. The pose version fills the viewport, axes and matrices; the camera version
 * calls it first, then replaces the matrices with the camera's own.
 */
#include "platform/render/RenderView.h"

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/scene/Transform.h"

namespace platform {

RenderView MakeRenderView(Vector3 position, Quaternion rotation, float fieldOfView, float nearClip, float farClip,
                          int width, int height) {
    RenderView v;
    // Sizes below 1 become 1, so the aspect below never divides by zero.
    v.width = width > 0 ? width : 1;
    v.height = height > 0 ? height : 1;
    v.eye = position;
    v.forward = rotation * Vector3::forward();
    v.right = rotation * Vector3::right();
    v.up = rotation * Vector3::up();
    v.fieldOfView = fieldOfView;
    Matrix4x4 mirrorZ;
    mirrorZ.at(2, 2) = -1;
    // The inverse takes world to camera space, then the mirror flips z: a point 5 units ahead goes
    // from z = 5 to z = -5.
    v.view = mirrorZ * Matrix4x4::TRS(position, rotation, Vector3::one()).inverse();
    v.projection = Matrix4x4::Perspective(fieldOfView, static_cast<float>(v.width) / v.height, nearClip, farClip);
    v.viewProjection = v.projection * v.view;
    return v;
}

RenderView MakeRenderView(const Camera& camera, int width, int height) {
    const Transform& t = camera.transform();
    RenderView v = MakeRenderView(t.position(), t.rotation(), camera.fieldOfView, camera.nearClipPlane,
                                  camera.farClipPlane, width, height);
    // The camera's own matrices, so that what is drawn is where the camera's conversions put it
    // (its aspect may be set apart from the viewport's).
    v.view = camera.worldToCameraMatrix();
    v.projection = camera.projectionMatrix();
    v.viewProjection = v.projection * v.view;
    v.wantsDepthTexture = camera.depthTextureMode == DepthTextureMode::Depth;
    return v;
}

bool RenderView::WorldToScreen(Vector3 world, Vector3& screen) const {
    float depth = Vector3::Dot(world - eye, forward);
    // Rejected before the perspective divide, which breaks down near depth 0; screen is left as it
    // was.
    if (depth <= 1e-4f) return false;
    Vector3 ndc = viewProjection.MultiplyPoint(world);
    screen = {(ndc.x * 0.5f + 0.5f) * width, (ndc.y * 0.5f + 0.5f) * height, depth};
    return true;
}

float RenderView::PixelsPerUnitAt(float depth) const {
    if (depth <= 1e-4f) return 0;
    // At depth 10, 60 degrees and 1080 pixels the view is about 11.55 units tall, so a unit covers
    // about 93.5 pixels.
    return height / (2.0f * depth * std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f));
}

}  // namespace platform
