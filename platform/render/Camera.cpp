#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace platform {

namespace {
Vector2& Screen() {
    static Vector2 size{540, 960};
    return size;
}
}  // namespace

void Camera::Reflect(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView, Range{1, 179})
        .Field("nearClipPlane", &Camera::nearClipPlane, Range{0.001, 10000})
        .Field("farClipPlane", &Camera::farClipPlane, Range{0.01, 1000000})
        .Field("depthTextureMode", &Camera::depthTextureMode);
}

void Camera::SetScreenSize(int width, int height) {
    Screen() = {static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1))};
}

Vector2 Camera::ScreenSize() { return Screen(); }

float Camera::aspect() const {
    if (aspectOverride_ > 0) return aspectOverride_;
    Vector2 s = Screen();
    return s.x / s.y;
}

void Camera::setAspect(float widthOverHeight) { aspectOverride_ = widthOverHeight > 0 ? widthOverHeight : 0; }

void Camera::ResetAspect() { aspectOverride_ = 0; }

Matrix4x4 Camera::worldToCameraMatrix() const {
    Matrix4x4 mirrorZ;
    mirrorZ.at(2, 2) = -1;
    return mirrorZ * Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::one()).inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
    Vector3 ndc = projectionMatrix().MultiplyPoint(view);
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, -view.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    // Undo the projection at the given depth: the clip-space w of a camera-space point is its depth.
    float depth = viewport.z;
    Vector3 ndc{viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f, 0.0f};
    Matrix4x4 inverseProjection = projectionMatrix().inverse();
    Vector3 onNear = inverseProjection.MultiplyPoint(ndc);  // some point on the ray through ndc
    Vector3 view = onNear.z != 0 ? onNear * (depth / -onNear.z) : Vector3{0, 0, -depth};
    return worldToCameraMatrix().inverse().MultiplyPoint3x4(view);
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    Vector2 s = Screen();
    return {screen.x / s.x, screen.y / s.y, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    Vector2 s = Screen();
    return {viewport.x * s.x, viewport.y * s.y, viewport.z};
}

Camera* Camera::main() {
    Scene* scene = Scene::Active();
    if (!scene) return nullptr;
    for (Camera* c : scene->FindObjectsOfType<Camera>())
        if (c->enabled() && c->gameObject().CompareTag("MainCamera")) return c;
    return nullptr;
}

}  // namespace platform
