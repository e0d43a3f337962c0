#pragma once
// A perspective camera: the object's position and rotation are the eye, looking along its
// forward (+z) with +y up. Viewport coordinates run 0..1 from the bottom left of the screen;
// screen coordinates are pixels from the bottom left (as fingers report them); the z of both
// is the distance in front of the camera along its forward, in world units.
// Template use: {"type": "Camera", "fieldOfView": 50, "nearClipPlane": 0.3, "farClipPlane": 500,
//                "depthTextureMode": "Depth"}
#include <cstddef>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Registry.h"

namespace platform {

class SceneObject;

// A rectangle on the screen in pixels, from the bottom left (as fingers report them).
struct ScreenRect {
    Vector2 min, max;
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    // The area this rectangle shares with another, in square pixels (0 when they do not meet).
    float OverlapArea(const ScreenRect& other) const;
};

class MeshRenderer;

// The mesh points that gave a ScreenRectOf rectangle its left, bottom, right and top edges: a
// part and the index of one of its outline points (parts may since have gone: they are only
// looked for among the parts drawn now).
struct ScreenRectEdges {
    const MeshRenderer* part[4] = {};
    unsigned point[4] = {};
};

// What Camera::ScreenBoundsOf knows of ScreenRectOf's rectangle without measuring it.
struct ScreenBounds {
    // `outer` surely holds the rectangle: from the corners of each drawn mesh's bounds, widened
    // by Camera::kBoundsSlack and clipped to the screen. False when a mesh reaches behind the eye
    // or is not placed at finite numbers.
    bool known = false;
    bool seen = false;  // known and on the screen; known and not seen: ScreenRectOf finds nothing
    ScreenRect outer;
    // Surely held by the rectangle: the given edge points of parts still drawn, projected now,
    // clipped to the screen. All zero (no area) when that gives no area.
    ScreenRect inner;
};

// The mesh renderers on an object and its active descendants, in the order a walk meets them
// (drawn or not: what they say of themselves is read at each use), kept while the scene's
// layout stays (SceneObject::LayoutEpoch). For a caller that measures the same figure every
// frame: its walk, and a type test at every component of it, happen once per change instead.
class MeshList {
public:
    explicit MeshList(std::size_t room = 0) { meshes_.reserve(room); }
    const std::vector<const MeshRenderer*>& Of(const SceneObject& root);

private:
    const SceneObject* root_ = nullptr;
    unsigned long epoch_ = 0;
    std::vector<const MeshRenderer*> meshes_;
};

// Whether the camera also renders a depth texture that materials can sample.
enum class DepthTextureMode { None, Depth };

template <>
struct EnumNames<DepthTextureMode> {
    static constexpr const char* names[] = {"None", "Depth"};
};

class Camera : public Component {
public:
    Camera();
    ~Camera() override;
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    DepthTextureMode depthTextureMode = DepthTextureMode::None;

    // The screen in pixels (at least 1x1) that cameras render to; the app sets it at start and
    // on every resize. Until then 540x960.
    static void SetScreenSize(int width, int height);
    static Vector2 ScreenSize();

    // Width over height: the screen's, unless set here. ResetAspect goes back to the screen's.
    float aspect() const;
    void setAspect(float widthOverHeight);
    void ResetAspect();

    // World -> camera space in GL's convention (the camera looks down -z there).
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    // World point -> viewport (x, y in 0..1 on screen, z distance in front of the camera).
    Vector3 WorldToViewportPoint(Vector3 world) const;
    // Viewport point at distance z in front of the camera -> world point.
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    // Screen pixels <-> viewport; z is kept.
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
    Vector3 ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

    // The screen rectangle around everything `root` and its active descendants draw with an
    // enabled mesh renderer (every vertex of each mesh, as placed in the world, projected),
    // clipped to the screen. False when none of it lies in front of the camera and on screen. Needs no GL:
    // headless runs and tests measure how big things look with it.
    // `edges`, when given, is told which mesh points gave the rectangle its edges.
    bool ScreenRectOf(const SceneObject& root, ScreenRect& out, ScreenRectEdges* edges = nullptr) const;
    // Cheap rectangles around and inside what ScreenRectOf would find now, for callers that
    // only need to know which side of a line its answer falls (a few points a mesh instead of
    // every vertex). See ScreenBounds; `edges` from an earlier ScreenRectOf make `inner`.
    ScreenBounds ScreenBoundsOf(const SceneObject& root, const ScreenRectEdges* edges = nullptr) const;
    // The same two from a MeshList's meshes (in the walk's order, so to the bit the same).
    bool ScreenRectOf(const std::vector<const MeshRenderer*>& meshes, ScreenRect& out, ScreenRectEdges* edges = nullptr) const;
    ScreenBounds ScreenBoundsOf(const std::vector<const MeshRenderer*>& meshes, const ScreenRectEdges* edges = nullptr) const;
    static constexpr float kBoundsSlack = 0.5f;  // pixels `outer` is widened by, for rounding

    // The first active and enabled camera tagged "MainCamera" in Scene::Active(), in scene
    // order; nullptr when there is none. Searches the scene on every call: keep the result
    // for the frame when calling it often.
    static Camera* main();

    static void Reflect(TypeBuilder<Camera>& t);

private:
    float aspectOverride_ = 0;  // 0: the screen's
    // The last view and projection worked out, with every bit they were worked out from: the
    // fade, the rig and the renderer ask for them several times a frame, and between two moves
    // of the camera the answer is the same.
    struct ViewKey {
        Vector3 position;
        Quaternion rotation;
    };
    struct ProjectionKey {
        float fieldOfView, aspect, nearClip, farClip;
    };
    mutable ViewKey viewKey_{};
    mutable ProjectionKey projectionKey_{};
    mutable Matrix4x4 view_, projection_;
    mutable bool viewKnown_ = false, projectionKnown_ = false;
};

}  // namespace platform
