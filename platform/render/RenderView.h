#pragma once
// Where the frame is seen from: the camera's matrices for a viewport, in GL's conventions.
// The world is the engine's (x right, y up, z forward); the view matrix mirrors z so that GL's
// camera, which looks down -z, looks along the camera's forward.
#include "platform/core/Math.h"

namespace platform {

class Camera;

struct RenderView {
    int width = 1, height = 1;  // viewport, pixels
    Matrix4x4 view, projection, viewProjection;
    Vector3 eye, forward{0, 0, 1}, right{1, 0, 0}, up{0, 1, 0};
    float fieldOfView = 60;  // vertical, degrees
    bool wantsDepthTexture = false;  // the camera asks for a depth texture

    // World point -> screen pixels (origin bottom left, y up); z is the distance in front of the
    // camera. False for points behind the camera.
    bool WorldToScreen(Vector3 world, Vector3& screen) const;
    // Screen pixels per world unit at a distance in front of the camera.
    float PixelsPerUnitAt(float depth) const;
};

// A view from a pose and a lens; aspect is the viewport's.
RenderView MakeRenderView(Vector3 position, Quaternion rotation, float fieldOfView, float nearClip, float farClip,
                          int width, int height);
// The view of a camera component (its matrices, so drawing agrees with its point conversions).
RenderView MakeRenderView(const Camera& camera, int width, int height);

}  // namespace platform
