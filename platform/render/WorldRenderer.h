#pragma once
// The GL side of the 3D world: draws a RenderQueue with one instanced draw per primitive, the
// blob shadows, see-through meshes and the effect quads; renders the depth texture when asked.
// Needs a current GL ES 3.0 context from Init() to destruction.
#include <GLES3/gl3.h>

#include <array>

#include "platform/core/Color.h"
#include "platform/render/GlProgram.h"
#include "platform/render/PlacedMeshes.h"
#include "platform/render/RenderQueue.h"

namespace platform {

class Light;

struct WorldLook {
    Color skyTop{0.55f, 0.78f, 0.98f, 1};
    Color skyHorizon{0.86f, 0.94f, 1.0f, 1};
    Color shadowTint{0.16f, 0.15f, 0.32f, 1};  // a cool blue-violet rather than black
    float fogStart = 60, fogEnd = 220;         // world units from the eye; far things fade toward the horizon
};

class WorldRenderer {
public:
    WorldRenderer() = default;
    ~WorldRenderer();
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    // Builds programs and buffers; false (logged) when a shader fails.
    bool Init();

    // Clears to the sky (a frame without a world). Counts as one draw.
    void DrawSky(const WorldLook& look, Color backdrop = Color::clear());
    // Draws the queue into the bound framebuffer (solids, the sky where they leave it, shadows,
    // see-through, effects); every pixel is written. `backdrop` is a flat colour laid over the
    // whole frame by its alpha, mixed in by every program as it draws (no pass of its own).
    void DrawQueue(const RenderQueue& queue, const RenderView& view, const Light* light, const WorldLook& look,
                   Color backdrop = Color::clear());
    // Renders the queue's solid meshes' depth into depthTexture() (resized to the view).
    void DrawDepthTexture(const RenderQueue& queue, const RenderView& view);
    // The depth texture of the last DrawDepthTexture (GL_DEPTH_COMPONENT24), or 0.
    GLuint depthTexture() const { return depthTexture_; }

    // Draw calls since the last ResetDrawCalls.
    int drawCalls() const { return drawCalls_; }
    void ResetDrawCalls() { drawCalls_ = 0; }

private:
    struct GpuMesh {
        GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
        GLsizei indexCount = 0;
    };
    void DrawGradient(const WorldLook& look, float depth, Color backdrop);
    void DrawInstances(const GpuMesh& mesh, const std::vector<MeshInstance>& instances);
    // The queue's solid meshes of one kind (flat-sided or round), placed on the CPU, in one draw.
    void DrawPlaced(const RenderQueue& queue, bool flat);
    void DrawShadows(const RenderQueue& queue, const RenderView& view, const WorldLook& look, Color backdrop);
    // One pass over blobs_ from `first`: `small` drawn as squares, then `large` as octagons.
    void DrawBlobs(std::size_t first, std::size_t small, std::size_t large);
    void DrawEffects(const RenderQueue& queue, const RenderView& view, Color backdrop);

    void UseMeshProgram(const GlProgram& program, const RenderView& view, const Light* light, const WorldLook& look,
                        Color backdrop);

    GlProgram meshProgram_, flatMeshProgram_, placedProgram_, placedFlatProgram_, depthProgram_, blobProgram_,
        gradientProgram_, effectProgram_;
    std::array<GpuMesh, kPrimitiveMeshCount * kMeshDetailLevels> meshes_{};  // by RenderQueue::MeshSlot
    GLuint instanceBuffer_ = 0;
    PlacedMeshes placed_;  // this frame's solids of one kind; kept between frames
    GLuint placedVao_ = 0, placedBuffer_ = 0, placedIndexBuffer_ = 0;
    GLuint blobVao_ = 0, blobCornerBuffer_ = 0, blobInstanceBuffer_ = 0;
    std::vector<BlobShadow> blobs_;  // this frame's in drawing order (DrawShadows); kept between frames
    std::vector<char> blobOverlaps_;  // by queue.shadows: whether another blob may cover its pixels
    std::vector<std::array<float, 4>> blobCores_;   // by queue.shadows: where others reach a blob split so
    std::vector<std::array<float, 4>> splitCores_;  // the split blobs', in blobs_ order (at its end)
    GLuint effectVao_ = 0, effectBuffer_ = 0, effectIndexBuffer_ = 0;
    std::size_t effectIndexCapacity_ = 0;  // quads the index buffer covers
    std::vector<EffectVertex> effectVertices_;  // kept between frames: no allocation per frame
    GLuint emptyVao_ = 0;
    GLuint depthFramebuffer_ = 0, depthTexture_ = 0;
    int depthWidth_ = 0, depthHeight_ = 0;
    bool frameHasAlpha_ = false;
    int drawCalls_ = 0;
};

}  // namespace platform
