#include "platform/render/RenderQueue.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <typeinfo>

#include "platform/effects/ParticleSystem.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/Scene.h"

namespace platform {

namespace {

// Shadows: darkest right under a grounded caster, fading out by this height above the ground.
constexpr float kShadowStrength = 0.42f;
constexpr float kShadowFadeHeight = 8.0f;
// How far a caster may sink into its receiver and still cast on it (resting objects overlap a bit).
constexpr float kShadowSink = 0.25f;

void CopyColor(Color c, float out[4]) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

Bounds WorldBounds(const MeshData& mesh, const Matrix4x4& m) {
    Vector3 centre = (mesh.boundsMin + mesh.boundsMax) * 0.5f, half = (mesh.boundsMax - mesh.boundsMin) * 0.5f;
    Vector3 c = m.MultiplyPoint3x4(centre);
    Vector3 e{std::fabs(m.at(0, 0)) * half.x + std::fabs(m.at(0, 1)) * half.y + std::fabs(m.at(0, 2)) * half.z,
              std::fabs(m.at(1, 0)) * half.x + std::fabs(m.at(1, 1)) * half.y + std::fabs(m.at(1, 2)) * half.z,
              std::fabs(m.at(2, 0)) * half.x + std::fabs(m.at(2, 1)) * half.y + std::fabs(m.at(2, 2)) * half.z};
    return {c - e, c + e};
}

// The view's six clip planes (x, y, z, w: inside where dot(xyz, p) + w >= 0), from its matrix.
struct Frustum {
    struct Plane {
        float x, y, z, w;
    };
    std::array<Plane, 6> planes;

    explicit Frustum(const Matrix4x4& m) {
        for (int i = 0; i < 6; ++i) {
            int axis = i / 2;
            float sign = i % 2 == 0 ? 1.0f : -1.0f;  // w + axis, then w - axis
            planes[i] = {m.at(3, 0) + sign * m.at(axis, 0), m.at(3, 1) + sign * m.at(axis, 1),
                         m.at(3, 2) + sign * m.at(axis, 2), m.at(3, 3) + sign * m.at(axis, 3)};
        }
    }
    // False only when the box is wholly outside one plane (a box near a corner may pass: fine).
    bool MayShow(const Bounds& b) const {
        for (const Plane& p : planes) {
            Vector3 far{p.x >= 0 ? b.max.x : b.min.x, p.y >= 0 ? b.max.y : b.min.y, p.z >= 0 ? b.max.z : b.min.z};
            if (p.x * far.x + p.y * far.y + p.z * far.z + p.w < 0) return false;
        }
        return true;
    }
};

// The detail level for a mesh by the size on screen of its round outline (flat-sided
// primitives have one level: all of them stay in one batch). The outline is the primitive's
// circle of radius 0.5, stretched by the model's axes across which it is round: x and z for a
// cylinder or cone, all three for a sphere or a capsule's ends. A long or turned shape keeps the
// radius of its outline, not of its bounds.
int DetailFor(PrimitiveMesh mesh, const Bounds& b, const Matrix4x4& m, const RenderView& view) {
    if (mesh == PrimitiveMesh::Cube || mesh == PrimitiveMesh::Plane) return 0;
    auto axis = [&m](int c) { return Vector3{m.at(0, c), m.at(1, c), m.at(2, c)}.magnitude(); };
    float round = std::max(axis(0), axis(2));
    if (mesh == PrimitiveMesh::Sphere || mesh == PrimitiveMesh::Capsule) round = std::max(round, axis(1));
    Vector3 centre = (b.min + b.max) * 0.5f, half = (b.max - b.min) * 0.5f;
    float depth = Vector3::Dot(centre - view.eye, view.forward);
    if (depth <= std::max({half.x, half.y, half.z})) return 0;  // up close, or around the eye
    return DetailForRadius(0.5f * round * view.PixelsPerUnitAt(depth));
}

// What the gather does with a component, by its class. Most components draw nothing; asking
// each one a chain of dynamic casts every frame was most of the gather's cost, so the answer is
// kept per class (the type_info object the component's vtable points at) after the first ask.
enum class Drawn : std::uint8_t { Nothing, Mesh, Line, Trail, Particles };

Drawn AskDrawn(const Component& c) {
    if (dynamic_cast<const MeshRenderer*>(&c)) return Drawn::Mesh;
    if (dynamic_cast<const LineRenderer*>(&c)) return Drawn::Line;
    if (dynamic_cast<const TrailRenderer*>(&c)) return Drawn::Trail;
    if (dynamic_cast<const ParticleSystem*>(&c)) return Drawn::Particles;
    return Drawn::Nothing;
}

// An open-addressed table of the classes met so far; a class beyond its room is asked each time.
class DrawnByClass {
public:
    Drawn Of(const Component& c) {
        const std::type_info* type = &typeid(c);
        const auto key = reinterpret_cast<std::uintptr_t>(type);
        std::size_t slot = static_cast<std::size_t>((key >> 3) * 0x9E3779B97F4A7C15ull >> 58);  // 64 slots
        for (std::size_t probe = 0; probe < kSlots; ++probe, slot = (slot + 1) % kSlots) {
            Entry& e = entries_[slot];
            if (e.type == type) return e.drawn;
            if (e.type) continue;
            if (used_ == kMostUsed) break;  // keep free slots so a search for a new class ends
            e = {type, AskDrawn(c)};
            ++used_;
            return e.drawn;
        }
        return AskDrawn(c);
    }

private:
    static constexpr std::size_t kSlots = 64, kMostUsed = 48;
    struct Entry {
        const std::type_info* type = nullptr;
        Drawn drawn = Drawn::Nothing;
    };
    std::array<Entry, kSlots> entries_{};
    std::size_t used_ = 0;
};
thread_local DrawnByClass drawnByClass;

struct Gatherer {
    Gatherer(RenderQueue& q, const RenderView& v) : queue(q), view(v) {}

    RenderQueue& queue;
    const RenderView& view;
    Frustum frustum{view.viewProjection};
    std::vector<Bounds> casters, receivers;
    struct SeeThrough {
        float depth;
        PrimitiveMesh mesh;
        MeshInstance instance;
    };
    std::vector<SeeThrough> seeThrough;

    // A piece of the level lying dormant is beyond the reach of play, which holds all the camera
    // can show: nothing in it can be seen, cast a shadow into view or take one. Its subtree is
    // left out whole, so far content costs the gather one look at each piece's transform.
    void VisitUnlessDormant(const Transform& t) {
        if (t.dormant())
            ++queue.dormantSkipped;
        else
            Visit(t.gameObject());
    }

    void Visit(const SceneObject& obj) {
        if (!obj.activeSelf() || obj.isDestroying()) return;
        for (const auto& c : obj.components()) {
            if (!c->enabled() || c->isDestroying()) continue;
            switch (drawnByClass.Of(*c)) {
                case Drawn::Nothing: break;
                case Drawn::Mesh: AddMesh(static_cast<const MeshRenderer&>(*c)); break;
                case Drawn::Line: {
                    const auto& lr = static_cast<const LineRenderer&>(*c);
                    queue.AddLine(lr.WorldPositions(), lr.width, lr.color, view);
                    break;
                }
                case Drawn::Trail: AddTrail(static_cast<const TrailRenderer&>(*c)); break;
                case Drawn::Particles:
                    for (const Particle& p : static_cast<const ParticleSystem&>(*c).particles())
                        queue.AddParticle(p.position, p.size, p.color, true, view);
                    break;
            }
        }
        for (const Transform* child : obj.transform().children()) VisitUnlessDormant(*child);
    }

    void AddTrail(const TrailRenderer& tr) {
        const std::vector<TrailRenderer::Vertex>& streak = tr.Streak();
        if (streak.empty()) return;
        std::vector<Vector3> points;
        std::vector<float> widths;
        std::vector<Color> colors;
        for (const TrailRenderer::Vertex& v : streak) {
            points.push_back(v.position);
            widths.push_back(v.width);
            colors.push_back(v.color);
        }
        queue.AddRibbon(points, widths, colors, view);
    }

    void AddMesh(const MeshRenderer& mr) {
        if (mr.color.a <= 0.001f) return;
        Matrix4x4 m = mr.transform().localToWorldMatrix();
        MeshInstance inst;
        CopyColor(mr.color, inst.color);
        const MeshData& mesh = PrimitiveMeshData(mr.mesh);
        Bounds bounds = WorldBounds(mesh, m);
        if (mr.color.a < 0.999f) {
            // Wholly out of view it would colour no pixel: left out, the others keep their order.
            if (frustum.MayShow(bounds)) {
                Vector3 centre = m.MultiplyPoint3x4((mesh.boundsMin + mesh.boundsMax) * 0.5f);
                SetPose(inst, mr.mesh, m);
                seeThrough.push_back({Vector3::Dot(centre - view.eye, view.forward), mr.mesh, inst});
            }
            // A see-through caster (a faded balloon) keeps its shadow; it receives none.
            if (mr.castShadow) casters.push_back(bounds);
            return;
        }
        // Out of view it is not drawn, but it still casts and receives shadows that may be in view.
        if (frustum.MayShow(bounds)) {
            SetPose(inst, mr.mesh, m);
            queue.opaque[RenderQueue::MeshSlot(mr.mesh, DetailFor(mr.mesh, bounds, m, view))].push_back(inst);
        }
        (mr.castShadow ? casters : receivers).push_back(bounds);
    }

    // The instance's model matrix: its own, but a sphere is drawn as its half facing the eye
    // (DrawnMeshData), turned by a rotation in front of its pose.
    void SetPose(MeshInstance& inst, PrimitiveMesh kind, const Matrix4x4& m) const {
        if (kind != PrimitiveMesh::Sphere) {
            std::copy(std::begin(m.m), std::end(m.m), inst.model);
            return;
        }
        // The eye in the sphere's own space, up to a scale: the inverse of the model's 3x3 is its
        // adjugate over its determinant, and only the direction counts. A mirrored pose (the
        // determinant below 0) flips the winding on screen, so culling keeps the far half: the
        // adjugate alone then points the pole away from the eye, at that half.
        const Vector3 c0{m.at(0, 0), m.at(1, 0), m.at(2, 0)}, c1{m.at(0, 1), m.at(1, 1), m.at(2, 1)},
            c2{m.at(0, 2), m.at(1, 2), m.at(2, 2)};
        const Vector3 r0 = Vector3::Cross(c1, c2), r1 = Vector3::Cross(c2, c0), r2 = Vector3::Cross(c0, c1);
        const Vector3 toEye = view.eye - Vector3{m.at(0, 3), m.at(1, 3), m.at(2, 3)};
        const Matrix4x4 turned =
            m * SphereTurnToward({Vector3::Dot(r0, toEye), Vector3::Dot(r1, toEye), Vector3::Dot(r2, toEye)});
        std::copy(std::begin(turned.m), std::end(turned.m), inst.model);
    }

    void Finish() {
        std::stable_sort(seeThrough.begin(), seeThrough.end(),
                         [](const SeeThrough& a, const SeeThrough& b) { return a.depth > b.depth; });
        for (const SeeThrough& s : seeThrough) {
            if (queue.transparent.empty() || queue.transparent.back().mesh != s.mesh) queue.transparent.push_back({s.mesh, {}});
            queue.transparent.back().instances.push_back(s.instance);
        }
        // A caster whose blob cannot be in view casts none: the blob lies under it, no lower
        // than the fade height, no wider than its radius.
        std::erase_if(casters, [this](const Bounds& c) {
            const float reach = 0.6f * std::max(c.max.x - c.min.x, c.max.z - c.min.z);
            const Vector3 centre = (c.min + c.max) * 0.5f;
            return !frustum.MayShow({{centre.x - reach, c.min.y - kShadowFadeHeight, centre.z - reach},
                                     {centre.x + reach, c.min.y + kShadowSink, centre.z + reach}});
        });
        // A receiver takes a blob only under a caster's centre: those wholly beside every
        // remaining caster's centre (the ground out of view) are left out before the grid.
        if (!casters.empty()) {
            constexpr float kBig = std::numeric_limits<float>::max();
            Vector2 lo{kBig, kBig}, hi{-kBig, -kBig};
            for (const Bounds& c : casters) {
                const Vector3 centre = (c.min + c.max) * 0.5f;
                lo = {std::min(lo.x, centre.x), std::min(lo.y, centre.z)};
                hi = {std::max(hi.x, centre.x), std::max(hi.y, centre.z)};
            }
            std::erase_if(receivers, [lo, hi](const Bounds& r) {
                return r.max.x < lo.x || r.min.x > hi.x || r.max.z < lo.y || r.min.z > hi.y;
            });
        }
        queue.shadows = PlaceBlobShadows(casters, receivers);
        std::stable_sort(queue.effects.begin(), queue.effects.end(),
                         [](const EffectQuad& a, const EffectQuad& b) { return a.depth > b.depth; });
    }
};

EffectVertex Corner(Vector3 p, float u, float v, float shape, Color color) {
    EffectVertex e;
    e.position = p;
    e.u = u;
    e.v = v;
    e.shape = shape;
    CopyColor(color, e.color);
    return e;
}

}  // namespace

std::size_t RenderQueue::OpaqueCount(PrimitiveMesh mesh) const {
    std::size_t n = 0;
    for (int d = 0; d < kMeshDetailLevels; ++d) n += opaque[MeshSlot(mesh, d)].size();
    return n;
}

void RenderQueue::Clear() {
    for (auto& list : opaque) list.clear();
    transparent.clear();
    shadows.clear();
    effects.clear();
    dormantSkipped = 0;
}

void RenderQueue::Collect(const Scene& scene, const RenderView& view) {
    Clear();
    Gatherer g{*this, view};
    for (const Transform* root : scene.roots()) g.VisitUnlessDormant(*root);
    g.Finish();
}

void RenderQueue::AddLine(const std::vector<Vector3>& points, float width, Color color, const RenderView& view) {
    if (points.size() < 2 || width <= 0 || color.a <= 0.001f) return;
    AddRibbon(points, std::vector<float>(points.size(), width), std::vector<Color>(points.size(), color), view);
}

void RenderQueue::AddRibbon(const std::vector<Vector3>& points, const std::vector<float>& widths,
                            const std::vector<Color>& colors, const RenderView& view) {
    if (points.size() < 2 || widths.size() != points.size() || colors.size() != points.size()) return;
    // Side offset at every point: across the line's local direction, facing the camera.
    std::vector<Vector3> sides(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        Vector3 before = i > 0 ? points[i] - points[i - 1] : Vector3{};
        Vector3 after = i + 1 < points.size() ? points[i + 1] - points[i] : Vector3{};
        Vector3 tangent = (before.normalized() + after.normalized()).normalized();
        if (tangent.sqrMagnitude() == 0) tangent = after.sqrMagnitude() > 0 ? after.normalized() : before.normalized();
        Vector3 side = Vector3::Cross(tangent, view.eye - points[i]).normalized();
        if (side.sqrMagnitude() == 0) side = view.right;
        sides[i] = side * (std::max(widths[i], 0.0f) * 0.5f);
    }
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        if ((points[i + 1] - points[i]).sqrMagnitude() == 0) continue;
        if (colors[i].a <= 0.001f && colors[i + 1].a <= 0.001f) continue;
        if (widths[i] <= 0 && widths[i + 1] <= 0) continue;
        EffectQuad q;
        q.corners[0] = Corner(points[i] - sides[i], 0, 0, 0, colors[i]);
        q.corners[1] = Corner(points[i] + sides[i], 1, 0, 0, colors[i]);
        q.corners[2] = Corner(points[i + 1] + sides[i + 1], 1, 1, 0, colors[i + 1]);
        q.corners[3] = Corner(points[i + 1] - sides[i + 1], 0, 1, 0, colors[i + 1]);
        q.depth = Vector3::Dot((points[i] + points[i + 1]) * 0.5f - view.eye, view.forward);
        effects.push_back(q);
    }
}

void RenderQueue::AddParticle(Vector3 centre, float size, Color color, bool round, const RenderView& view) {
    if (size <= 0 || color.a <= 0.001f) return;
    Vector3 r = view.right * (size * 0.5f), u = view.up * (size * 0.5f);
    float shape = round ? 1.0f : 0.0f;
    EffectQuad q;
    q.corners[0] = Corner(centre - r - u, 0, 1, shape, color);
    q.corners[1] = Corner(centre + r - u, 1, 1, shape, color);
    q.corners[2] = Corner(centre + r + u, 1, 0, shape, color);
    q.corners[3] = Corner(centre - r + u, 0, 0, shape, color);
    q.depth = Vector3::Dot(centre - view.eye, view.forward);
    effects.push_back(q);
}

namespace {

// Receivers bucketed by where they lie across the ground (x and z), so that a caster looks only
// at those around its centre. Cells are sized for about one receiver each; a receiver that
// would fill very many cells (a huge floor) is kept apart and looked at by every caster.
class ReceiverGrid {
public:
    explicit ReceiverGrid(const std::vector<Bounds>& receivers) : receivers_(receivers) {
        // Cells the size of a typical receiver (the median one across x or z). Receivers far
        // larger than that (a floor under everything) are kept apart, so that they neither
        // stretch the grid nor fill many of its cells.
        std::vector<float> sizes;
        sizes.reserve(receivers.size());
        for (const Bounds& r : receivers)
            if (Finite(r)) sizes.push_back(Size(r));
        if (sizes.empty()) return;  // nothing to land on
        std::nth_element(sizes.begin(), sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() / 2), sizes.end());
        const float cell = std::max(sizes[sizes.size() / 2], 1e-3f);
        wideSize_ = cell * kWideCells;
        lo_ = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
        hi_ = {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
        for (std::size_t i = 0; i < receivers.size(); ++i) {
            const Bounds& r = receivers[i];
            if (!Finite(r)) continue;
            if (Size(r) > wideSize_) {
                wide_.push_back(i);
                continue;
            }
            lo_ = {std::min(lo_.x, r.min.x), std::min(lo_.y, r.min.z)};
            hi_ = {std::max(hi_.x, r.max.x), std::max(hi_.y, r.max.z)};
        }
        if (lo_.x > hi_.x) return;  // every receiver is a wide one
        const auto side = [cell](float extent) {
            return static_cast<int>(std::clamp(extent / cell + 1, 1.0f, static_cast<float>(kMaxSide)));
        };
        columns_ = side(hi_.x - lo_.x);
        rows_ = side(hi_.y - lo_.y);
        cellX_ = static_cast<float>(columns_) / std::max(hi_.x - lo_.x, 1e-6f);
        cellZ_ = static_cast<float>(rows_) / std::max(hi_.y - lo_.y, 1e-6f);
        // Two passes over the receivers: count per cell, then fill (one array for all cells).
        starts_.assign(static_cast<std::size_t>(columns_) * rows_ + 1, 0);
        ForEachCell([&](std::size_t cell, std::size_t) { ++starts_[cell + 1]; });
        for (std::size_t i = 1; i < starts_.size(); ++i) starts_[i] += starts_[i - 1];
        members_.resize(starts_.back());
        std::vector<std::size_t> next(starts_.begin(), starts_.end() - 1);
        ForEachCell([&](std::size_t cell, std::size_t index) { members_[next[cell]++] = index; });
    }

    // Calls f(receiver) for every receiver whose xz extent may hold the point.
    template <class F>
    void Near(float x, float z, F&& f) const {
        for (std::size_t i : wide_) f(receivers_[i]);
        if (columns_ == 0 || x < lo_.x || z < lo_.y || x > hi_.x || z > hi_.y) return;  // beyond every receiver
        const std::size_t cell = static_cast<std::size_t>(Row(z)) * columns_ + Column(x);
        for (std::size_t k = starts_[cell]; k < starts_[cell + 1]; ++k) f(receivers_[members_[k]]);
    }

private:
    static constexpr int kMaxSide = 256;      // cells along x and along z at most
    static constexpr float kWideCells = 8;    // a receiver wider than this many cells is a wide one
    static float Size(const Bounds& r) { return std::max(r.max.x - r.min.x, r.max.z - r.min.z); }
    static bool Finite(const Bounds& b) {
        return std::isfinite(b.min.x) && std::isfinite(b.min.z) && std::isfinite(b.max.x) && std::isfinite(b.max.z);
    }
    // Monotonic in x (and z): a receiver spanning a point spans that point's cell.
    int Column(float x) const { return std::clamp(static_cast<int>((x - lo_.x) * cellX_), 0, columns_ - 1); }
    int Row(float z) const { return std::clamp(static_cast<int>((z - lo_.y) * cellZ_), 0, rows_ - 1); }

    template <class F>
    void ForEachCell(F&& f) {
        for (std::size_t i = 0; i < receivers_.size(); ++i) {
            const Bounds& r = receivers_[i];
            if (!Finite(r) || Size(r) > wideSize_) continue;
            const int x0 = Column(r.min.x), x1 = Column(r.max.x), z0 = Row(r.min.z), z1 = Row(r.max.z);
            for (int z = z0; z <= z1; ++z)
                for (int x = x0; x <= x1; ++x) f(static_cast<std::size_t>(z) * columns_ + x, i);
        }
    }

    const std::vector<Bounds>& receivers_;
    Vector2 lo_, hi_;
    float cellX_ = 0, cellZ_ = 0;  // cells per unit
    float wideSize_ = 0;
    int columns_ = 0, rows_ = 0;
    std::vector<std::size_t> starts_, members_, wide_;
};

}  // namespace

std::vector<BlobShadow> PlaceBlobShadows(const std::vector<Bounds>& casters, const std::vector<Bounds>& receivers) {
    std::vector<BlobShadow> out;
    if (casters.empty() || receivers.empty()) return out;
    const ReceiverGrid grid(receivers);
    for (const Bounds& c : casters) {
        Vector3 centre = (c.min + c.max) * 0.5f;
        if (!std::isfinite(centre.x) || !std::isfinite(centre.z)) continue;
        bool found = false;
        float top = 0;
        grid.Near(centre.x, centre.z, [&](const Bounds& r) {
            if (centre.x < r.min.x || centre.x > r.max.x || centre.z < r.min.z || centre.z > r.max.z) return;
            if (r.max.y > c.min.y + kShadowSink) return;
            if (!found || r.max.y > top) top = r.max.y, found = true;
        });
        if (!found) continue;
        float height = std::max(c.min.y - top, 0.0f);
        float fade = 1.0f - std::min(height / kShadowFadeHeight, 1.0f);
        if (fade <= 0) continue;
        float radius = 0.5f * std::max(c.max.x - c.min.x, c.max.z - c.min.z) * (1.05f + 0.1f * (1 - fade));
        out.push_back({{centre.x, top, centre.z}, radius, kShadowStrength * fade});
    }
    return out;
}

}  // namespace platform
