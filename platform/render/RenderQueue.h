#pragma once
// What one frame draws of the 3D world, gathered from the scene on the CPU and grouped so that
// the GL side issues a few large draws: solid meshes by primitive (instanced), see-through meshes
// back to front (runs of one primitive instanced together), blob shadows, and one list of
// camera-facing effect geometry (line ribbons and particles).
#include <array>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderView.h"

namespace platform {

class Scene;
class SceneObject;

struct MeshInstance {
    float model[16];  // column-major local-to-world
    float color[4];
};

struct MeshRun {
    PrimitiveMesh mesh;
    std::vector<MeshInstance> instances;
};

struct BlobShadow {
    Vector3 centre;  // on the receiving surface
    float radius = 0;
    float strength = 0;  // 0..1, darkness at the centre
};

struct EffectVertex {
    Vector3 position;
    float u = 0, v = 0, shape = 0;  // shape 1: round particle, 0: flat
    float color[4];
};

// Four corners in order around the quad, and its distance from the camera for sorting.
struct EffectQuad {
    EffectVertex corners[4];
    float depth = 0;
};

struct RenderQueue {
    // Solid meshes by primitive and detail level (see MeshSlot): things small on screen are drawn
    // with a coarser mesh, and meshes wholly outside the view are left out.
    std::array<std::vector<MeshInstance>, kPrimitiveMeshCount * kMeshDetailLevels> opaque;
    std::vector<MeshRun> transparent;  // far to near
    std::vector<BlobShadow> shadows;
    std::vector<EffectQuad> effects;  // far to near once Collect has run
    // Dormant pieces of the level the last Collect passed over whole (each out of view).
    std::size_t dormantSkipped = 0;

    static int MeshSlot(PrimitiveMesh mesh, int detail = 0) { return static_cast<int>(mesh) * kMeshDetailLevels + detail; }
    // Solid instances of a primitive over all detail levels.
    std::size_t OpaqueCount(PrimitiveMesh mesh) const;

    void Clear();
    // Gathers every enabled MeshRenderer, LineRenderer, TrailRenderer and ParticleSystem on an
    // active object, but none in a dormant piece of the level (Scene::AddDormantUnits).
    void Collect(const Scene& scene, const RenderView& view);

    // A camera-facing ribbon through world points (one quad per segment, joined at the points).
    void AddLine(const std::vector<Vector3>& points, float width, Color color, const RenderView& view);
    // The same with a width and a colour at every point (blended along each segment).
    void AddRibbon(const std::vector<Vector3>& points, const std::vector<float>& widths,
                   const std::vector<Color>& colors, const RenderView& view);
    // A camera-facing square of `size` world units centred on a point.
    void AddParticle(Vector3 centre, float size, Color color, bool round, const RenderView& view);
};

// Blob shadows of casters on receivers: each caster (world bounds) gets a blob on the top of the
// highest receiver that lies under its centre and not above its bottom; none when nothing is under it.
struct Bounds {
    Vector3 min, max;
};
std::vector<BlobShadow> PlaceBlobShadows(const std::vector<Bounds>& casters, const std::vector<Bounds>& receivers);

}  // namespace platform
