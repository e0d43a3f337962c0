#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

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

namespace {
// Bit for bit, so that a kept matrix is only ever the one the same numbers would give again
// (+0 and -0, or two NaNs, are not the same input here).
template <class T>
bool SameBits(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T>);
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

Matrix4x4 Camera::worldToCameraMatrix() const {
    const ViewKey key{transform().position(), transform().rotation()};
    if (!viewKnown_ || !SameBits(key.position, viewKey_.position) || !SameBits(key.rotation, viewKey_.rotation)) {
        Matrix4x4 mirrorZ;
        mirrorZ.at(2, 2) = -1;
        view_ = mirrorZ * Matrix4x4::TRS(key.position, key.rotation, Vector3::one()).inverse();
        viewKey_ = key;
        viewKnown_ = true;
    }
    return view_;
}

Matrix4x4 Camera::projectionMatrix() const {
    const ProjectionKey key{fieldOfView, aspect(), nearClipPlane, farClipPlane};
    if (!projectionKnown_ || !SameBits(key, projectionKey_)) {
        projection_ = Matrix4x4::Perspective(key.fieldOfView, key.aspect, key.nearClip, key.farClip);
        projectionKey_ = key;
        projectionKnown_ = true;
    }
    return projection_;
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

float ScreenRect::OverlapArea(const ScreenRect& o) const {
    float w = std::min(max.x, o.max.x) - std::max(min.x, o.min.x);
    float h = std::min(max.y, o.max.y) - std::max(min.y, o.min.y);
    return w > 0 && h > 0 ? w * h : 0;
}

namespace {
// A primitive's vertex positions, each once: the seams, poles and rims where faces meet repeat
// a position with another normal, and a repeat cannot move the rectangle.
const std::vector<Vector3>& OutlinePoints(PrimitiveMesh kind) {
    static std::vector<Vector3> points[kPrimitiveMeshCount];
    static bool built[kPrimitiveMeshCount] = {};
    const int k = static_cast<int>(kind);
    if (!built[k]) {
        for (const MeshVertex& v : PrimitiveMeshData(kind).vertices)
            if (std::find(points[k].begin(), points[k].end(), v.position) == points[k].end()) points[k].push_back(v.position);
        built[k] = true;
    }
    return points[k];
}
}  // namespace

namespace {
// A mesh measured by ScreenRectOf.
struct MeshPart {
    const MeshRenderer* renderer;
    Matrix4x4 toView;
    ScreenRect box;  // of its bounds' corners
    bool boxed;      // every corner in front of the eye
};
// The list of one measure, kept for the next (the camera rig asks every frame); room for the
// meshes of a character and what it carries is made with the camera.
constexpr std::size_t kMeasuredPartsRoom = 64;
std::vector<MeshPart>& MeasuredParts() {
    thread_local std::vector<MeshPart> parts;
    return parts;
}

// One view-projection for every mesh point of a frame's measure; the same arithmetic for the
// exact rectangle and for its bounds.
struct ScreenProjection {
    Matrix4x4 worldToView, projection;
    Vector2 screen;
    float nearClip;
    // A perspective matrix has four entries off zero in the rows that make x, y and w, and -1
    // makes w = -z: for finite points the general product's other terms add zeros, so x times its
    // scale over -z gives every bit of it (and the depth row is never used). Measuring every
    // vertex of the character each frame, that is most of the work.
    bool plain;

    ScreenProjection(const Matrix4x4& toView, const Matrix4x4& p, Vector2 s, float n)
        : worldToView(toView), projection(p), screen(s), nearClip(n) {
        plain = std::isfinite(p.at(0, 0)) && std::isfinite(p.at(1, 1)) && p.at(0, 1) == 0 && p.at(0, 2) == 0 &&
                p.at(0, 3) == 0 && p.at(1, 0) == 0 && p.at(1, 2) == 0 && p.at(1, 3) == 0 && p.at(3, 0) == 0 &&
                p.at(3, 1) == 0 && p.at(3, 2) == -1 && p.at(3, 3) == 0;
    }

    bool Project(const Matrix4x4& toView, Vector3 local, Vector2& p) const {
        const Vector3 view = toView.MultiplyPoint3x4(local);
        if (-view.z < nearClip) return false;  // behind the eye the projection folds over
        const float w = -view.z;
        if (plain && w > 0 && std::isfinite(view.x) && std::isfinite(view.y) && std::isfinite(w)) {
            p = {(projection.at(0, 0) * view.x / w * 0.5f + 0.5f) * screen.x,
                 (projection.at(1, 1) * view.y / w * 0.5f + 0.5f) * screen.y};
            return true;
        }
        const Vector3 ndc = projection.MultiplyPoint(view);
        p = {(ndc.x * 0.5f + 0.5f) * screen.x, (ndc.y * 0.5f + 0.5f) * screen.y};
        return true;
    }
    // The rectangle of a mesh's bounds' corners; false when a corner is behind the eye.
    bool Box(const Matrix4x4& toView, const MeshData& mesh, ScreenRect& box) const {
        for (int corner = 0; corner < 8; ++corner) {
            Vector3 c{corner & 1 ? mesh.boundsMax.x : mesh.boundsMin.x, corner & 2 ? mesh.boundsMax.y : mesh.boundsMin.y,
                      corner & 4 ? mesh.boundsMax.z : mesh.boundsMin.z};
            Vector2 p;
            if (!Project(toView, c, p)) return false;
            box.min = corner ? Vector2::Min(box.min, p) : p;
            box.max = corner ? Vector2::Max(box.max, p) : p;
        }
        return true;
    }
    // The same rectangle by a cheaper route, for bounds only: `toClip` takes the mesh straight
    // to clip space, where a box corner is a sum of one of two terms per axis, and the clip w of
    // a perspective projection is the distance in front of the eye. Its rounding differs from
    // Box's by far less than kBoundsSlack.
    // toClip * world as far as ClipBox reads it: rows x, y and w by the product's own sums, the
    // depth row left out (a quarter of the product, for every mesh of every bounds each frame).
    static Matrix4x4 ClipRows(const Matrix4x4& toClip, const Matrix4x4& world) {
        Matrix4x4 r;
        for (int row : {0, 1, 3})
            for (int col = 0; col < 4; ++col) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += toClip.at(row, k) * world.at(k, col);
                r.at(row, col) = s;
            }
        return r;
    }
    bool ClipBox(const Matrix4x4& toClip, const MeshData& mesh, ScreenRect& box) const {
        const float lo[3] = {mesh.boundsMin.x, mesh.boundsMin.y, mesh.boundsMin.z};
        const float hi[3] = {mesh.boundsMax.x, mesh.boundsMax.y, mesh.boundsMax.z};
        constexpr int kRows[3] = {0, 1, 3};  // x, y and w: the depth is not needed
        float term[3][3][2];                 // [row][axis][min or max]
        for (int r = 0; r < 3; ++r)
            for (int a = 0; a < 3; ++a) {
                term[r][a][0] = toClip.at(kRows[r], a) * lo[a];
                term[r][a][1] = toClip.at(kRows[r], a) * hi[a];
            }
        for (int corner = 0; corner < 8; ++corner) {
            const int i = corner & 1, j = (corner >> 1) & 1, k = (corner >> 2) & 1;
            float c[3];
            for (int r = 0; r < 3; ++r) c[r] = term[r][0][i] + term[r][1][j] + term[r][2][k] + toClip.at(kRows[r], 3);
            if (c[2] < nearClip) return false;
            const Vector2 p{(c[0] / c[2] * 0.5f + 0.5f) * screen.x, (c[1] / c[2] * 0.5f + 0.5f) * screen.y};
            box.min = corner ? Vector2::Min(box.min, p) : p;
            box.max = corner ? Vector2::Max(box.max, p) : p;
        }
        return true;
    }
};

bool Drawn(const MeshRenderer* mr) { return mr->enabled() && mr->color.a > 0.001f; }  // what the renderer skips too

// The meshes below an object as its walk meets them, or the same from a list made of them.
auto Below(const SceneObject& root) {
    return [&root](auto&& f) { root.ForEachInChildren<MeshRenderer>(f); };
}
auto Listed(const std::vector<const MeshRenderer*>& meshes) {
    return [&meshes](auto&& f) {
        for (const MeshRenderer* mr : meshes) f(mr);
    };
}

template <class Each>
bool RectOver(const ScreenProjection& view, Each&& each, ScreenRect& out, ScreenRectEdges* edges) {
    // Every vertex of every drawn mesh through one view-projection: the rectangle hugs the
    // silhouette (a sphere's box would make it larger by half again). A part whose bounding box
    // lands well inside what the parts before it covered cannot widen the rectangle, so its
    // vertices are skipped; the biggest boxes go first to cover the most.
    std::vector<MeshPart>& parts = MeasuredParts();
    parts.clear();
    // Visited, not listed: the camera rig asks every frame.
    each([&](const MeshRenderer* mr) {
        if (!Drawn(mr)) return;
        MeshPart part{mr, view.worldToView * mr->transform().localToWorldMatrix(), {}, true};
        part.boxed = view.Box(part.toView, PrimitiveMeshData(mr->mesh), part.box);
        parts.push_back(part);
    });
    auto area = [](const MeshPart& p) { return p.boxed ? p.box.width() * p.box.height() : 1e30f; };
    // Any order gives the same rectangle; std::sort, unlike stable_sort, needs no buffer.
    std::sort(parts.begin(), parts.end(), [&](const MeshPart& a, const MeshPart& b) { return area(a) > area(b); });
    constexpr float kInside = 0.01f;  // pixels: far beyond any rounding of a vertex on its box
    bool any = false;
    ScreenRect r;
    for (const MeshPart& part : parts) {
        if (any && part.boxed && part.box.min.x > r.min.x + kInside && part.box.min.y > r.min.y + kInside &&
            part.box.max.x < r.max.x - kInside && part.box.max.y < r.max.y - kInside)
            continue;
        const std::vector<Vector3>& points = OutlinePoints(part.renderer->mesh);
        for (unsigned i = 0; i < points.size(); ++i) {
            Vector2 p;
            if (!view.Project(part.toView, points[i], p)) continue;
            // As Vector2::Min and Max would pick, remembering which point won.
            const bool edge[4] = {!any || p.x < r.min.x, !any || p.y < r.min.y, !any || r.max.x < p.x, !any || r.max.y < p.y};
            if (edge[0]) r.min.x = p.x;
            if (edge[1]) r.min.y = p.y;
            if (edge[2]) r.max.x = p.x;
            if (edge[3]) r.max.y = p.y;
            if (edges)
                for (int e = 0; e < 4; ++e)
                    if (edge[e]) edges->part[e] = part.renderer, edges->point[e] = i;
            any = true;
        }
    }
    if (!any) return false;
    r.min = Vector2::Max(r.min, Vector2{0, 0});
    r.max = Vector2::Min(r.max, view.screen);
    if (r.max.x <= r.min.x || r.max.y <= r.min.y) return false;
    out = r;
    return true;
}

template <class Each>
ScreenBounds BoundsOver(const ScreenProjection& view, Each&& each, const ScreenRectEdges* edges) {
    // Each vertex lies inside its mesh's bounds, and with the whole box in front of the eye the
    // projection keeps it inside the box's projected corners: the union of the boxes holds every
    // vertex ScreenRectOf projects. The edge points are vertices it projects, by the same sums.
    ScreenBounds b;
    bool known = true, any = false, anyInner = false;
    ScreenRect r, in;
    const Matrix4x4 toClip = view.projection * view.worldToView;
    each([&](const MeshRenderer* mr) {
        if (!Drawn(mr)) return;
        const Matrix4x4 world = mr->transform().localToWorldMatrix();
        if (known) {
            ScreenRect box;
            known = view.ClipBox(ScreenProjection::ClipRows(toClip, world), PrimitiveMeshData(mr->mesh), box) && std::isfinite(box.min.x) &&
                    std::isfinite(box.min.y) && std::isfinite(box.max.x) && std::isfinite(box.max.y);
            if (known) {
                r.min = any ? Vector2::Min(r.min, box.min) : box.min;
                r.max = any ? Vector2::Max(r.max, box.max) : box.max;
                any = true;
            }
        }
        // The edge points by ScreenRectOf's own sums, so they land where it put them.
        if (!edges || (edges->part[0] != mr && edges->part[1] != mr && edges->part[2] != mr && edges->part[3] != mr)) return;
        const Matrix4x4 toView = view.worldToView * world;
        const std::vector<Vector3>& points = OutlinePoints(mr->mesh);
        for (int e = 0; e < 4; ++e) {
            Vector2 p;
            if (edges->part[e] != mr || edges->point[e] >= points.size() || !view.Project(toView, points[edges->point[e]], p))
                continue;
            in.min = anyInner ? Vector2::Min(in.min, p) : p;
            in.max = anyInner ? Vector2::Max(in.max, p) : p;
            anyInner = true;
        }
    });
    if (anyInner) {
        in.min = Vector2::Max(in.min, Vector2{0, 0});
        in.max = Vector2::Min(in.max, view.screen);
        if (in.max.x > in.min.x && in.max.y > in.min.y) b.inner = in;
    }
    if (!known) return b;
    const Vector2 slack{Camera::kBoundsSlack, Camera::kBoundsSlack};
    r.min = Vector2::Max(r.min - slack, Vector2{0, 0});
    r.max = Vector2::Min(r.max + slack, view.screen);
    b.known = true;
    b.seen = any && r.max.x > r.min.x && r.max.y > r.min.y;
    b.outer = r;
    return b;
}
}  // namespace

bool Camera::ScreenRectOf(const SceneObject& root, ScreenRect& out, ScreenRectEdges* edges) const {
    const ScreenProjection view{worldToCameraMatrix(), projectionMatrix(), Screen(), nearClipPlane};
    return RectOver(view, Below(root), out, edges);
}
bool Camera::ScreenRectOf(const std::vector<const MeshRenderer*>& meshes, ScreenRect& out, ScreenRectEdges* edges) const {
    const ScreenProjection view{worldToCameraMatrix(), projectionMatrix(), Screen(), nearClipPlane};
    return RectOver(view, Listed(meshes), out, edges);
}
ScreenBounds Camera::ScreenBoundsOf(const SceneObject& root, const ScreenRectEdges* edges) const {
    const ScreenProjection view{worldToCameraMatrix(), projectionMatrix(), Screen(), nearClipPlane};
    return BoundsOver(view, Below(root), edges);
}
ScreenBounds Camera::ScreenBoundsOf(const std::vector<const MeshRenderer*>& meshes, const ScreenRectEdges* edges) const {
    const ScreenProjection view{worldToCameraMatrix(), projectionMatrix(), Screen(), nearClipPlane};
    return BoundsOver(view, Listed(meshes), edges);
}

const std::vector<const MeshRenderer*>& MeshList::Of(const SceneObject& root) {
    if (&root != root_ || epoch_ != SceneObject::LayoutEpoch()) {
        meshes_.clear();
        root.ForEachInChildren<MeshRenderer>([&](const MeshRenderer* mr) { meshes_.push_back(mr); });
        root_ = &root;
        epoch_ = SceneObject::LayoutEpoch();
    }
    return meshes_;
}

namespace {
// Every camera that exists, so that finding the main one looks at a handful, not the scene.
// Never destroyed: a camera may outlive the other statics at exit.
std::vector<Camera*>& AllCameras() {
    static auto* all = new std::vector<Camera*>;
    return *all;
}
}  // namespace

Camera::Camera() {
    AllCameras().push_back(this);
    // The meshes' vertices and outlines are built on first use; with a camera in the scene that
    // use is near (the rig measures what it frames, the fade any mesh kind the level shows), so
    // build them now, with the level, not in play.
    PrimitiveMeshData(PrimitiveMesh::Cube, 0);
    for (int k = 0; k < kPrimitiveMeshCount; ++k) OutlinePoints(static_cast<PrimitiveMesh>(k));
    MeasuredParts().reserve(kMeasuredPartsRoom);
}
Camera::~Camera() { std::erase(AllCameras(), this); }

Camera* Camera::main() {
    Scene* scene = Scene::Active();
    if (!scene) return nullptr;
    // The one live candidate is the answer; with several, scene order decides.
    Camera* only = nullptr;
    int candidates = 0;
    for (Camera* c : AllCameras()) {
        if (!c->attached()) continue;
        const SceneObject& o = c->gameObject();
        if (&o.scene() != scene || o.isDestroying() || c->isDestroying() || !c->enabled() || !o.CompareTag("MainCamera") ||
            !o.activeInHierarchy())
            continue;
        only = c;
        ++candidates;
    }
    if (candidates <= 1) return only;
    for (Camera* c : scene->FindObjectsOfType<Camera>())
        if (c->enabled() && c->gameObject().CompareTag("MainCamera")) return c;
    return nullptr;
}

}  // namespace platform
