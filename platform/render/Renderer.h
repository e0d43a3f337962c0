#pragma once
// Draws a frame: the 3D world through a camera (sky, toon-lit meshes batched by primitive, blob
// shadows, see-through meshes, lines and particles), then the UI on top.
//
// Use: open a window with a GL ES 3.0 context, then Init() once; every frame Render(scene,
// Camera::main()) into the window's framebuffer, then swap. The frame is the size of the screen
// that Canvas::ScreenSize() reports (the window keeps it current), unless SetViewportSize says
// otherwise. Destroy the renderer while its context still exists (before the window).
#include <GLES3/gl3.h>

#include <memory>
#include <string>

#include "platform/render/EdgeSmoothing.h"
#include "platform/render/Font.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/RenderView.h"
#include "platform/render/UiRenderer.h"
#include "platform/render/WorldRenderer.h"

namespace platform {

class Camera;
class Scene;

struct RendererOptions {
    // The TrueType font for texts; empty: $BT_FONT, then the usual places of DejaVu Sans Bold.
    std::string fontPath;
    WorldLook look;
    // Smooth the 3D frame's edges with a full-screen pass (EdgeSmoothing). Off by default: under
    // the software GL it about doubles the cost of a frame (bench/render_bench shows both).
    bool smoothEdges = false;
};

class Renderer {
public:
    explicit Renderer(RendererOptions options = {});
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Builds the GL objects and loads the font; needs a current context. False (logged) when GL
    // fails; a missing font only logs a warning (texts are then not drawn).
    bool Init();
    bool initialised() const { return initialised_; }

    // Draws the scene seen by `camera` (null: the sky and the UI only), then the UI. When the
    // camera asks for a depth texture, the solid meshes' depth is rendered into depthTexture() first.
    void Render(const Scene& scene, const Camera* camera);

    // Draw calls of the last Render.
    int drawCalls() const { return drawCalls_; }
    // The camera's depth texture of the last frame that asked for one (0 before).
    GLuint depthTexture() const { return world_.depthTexture(); }
    // Overrides the frame size (0, 0: follow Canvas::ScreenSize()).
    void SetViewportSize(int width, int height);
    const Font& font() const { return font_; }
    WorldLook& look() { return options_.look; }

private:
    RendererOptions options_;
    Font font_;
    WorldRenderer world_;
    EdgeSmoothing smoothing_;
    bool smoothingReady_ = false;
    UiRenderer ui_;
    RenderQueue queue_;
    int viewportWidth_ = 0, viewportHeight_ = 0;
    int drawCalls_ = 0;
    bool initialised_ = false;
};

}  // namespace platform
