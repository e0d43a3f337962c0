/*
 * Runs a frame in a fixed order: UI build, scene collection, optional depth texture, world or
 * plain backdrop, optional smoothing resolve, UI draw. The UI is built early because its backdrop
 * decides how the world is painted, but drawn last so that it lies on top. Init must succeed
 * first; until then Render only resets the draw count.
 */
#include "platform/render/Renderer.h"

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"

namespace platform {

Renderer::Renderer(RendererOptions options) : options_(std::move(options)) {}

Renderer::~Renderer() = default;

bool Renderer::Init() {
    std::string fontFile = Font::FindFontFile(options_.fontPath);
    if (fontFile.empty())
        Log::Warning("No font found (set BT_FONT to a .ttf file, or install fonts-dejavu-core); texts will not show");
    else
        font_.Load(fontFile);
    if (!world_.Init() || !ui_.Init(&font_)) return false;
    // Smoothing is optional: if its own Init fails, this one still succeeds and frames go straight
    // to the window.
    smoothingReady_ = options_.smoothEdges && smoothing_.Init();
    initialised_ = true;
    return true;
}

void Renderer::SetViewportSize(int width, int height) {
    viewportWidth_ = width;
    viewportHeight_ = height;
}

void Renderer::Render(const Scene& scene, const Camera* camera) {
    drawCalls_ = 0;
    if (!initialised_) return;
    Vector2 screen = Canvas::ScreenSize();
    int width = viewportWidth_ > 0 ? viewportWidth_ : static_cast<int>(screen.x);
    int height = viewportHeight_ > 0 ? viewportHeight_ : static_cast<int>(screen.y);

    world_.ResetDrawCalls();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    RenderView view;
    if (camera) view = MakeRenderView(*camera, width, height);
    // The UI first (no GL yet): a screen-covering backdrop in it is drawn by the world's programs.
    ui_.Build(scene, camera ? &view : nullptr, width, height);
    const Color backdrop = ui_.TakeBackdrop();
    // A backdrop this opaque replaces the world with a single clear, though the queue and any
    // requested depth texture are still produced.
    const bool hidden = backdrop.a >= UiRenderer::kOpaqueBackdrop;  // nothing of the world shows

    bool smoothed = false;
    if (camera) {
        queue_.Collect(scene, view);
        if (view.wantsDepthTexture) world_.DrawDepthTexture(queue_, view);
        // The sky alone has no edges: only a frame with a world in it goes through the smoothing.
        smoothed = !hidden && smoothingReady_ && smoothing_.Begin(width, height);
        // The depth texture pass renders to another target, so the window's framebuffer and
        // viewport are set again unless smoothing has taken over the output.
        if (!smoothed) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(0, 0, width, height);
        }
    }
    if (hidden) {
        glClearColor(backdrop.r, backdrop.g, backdrop.b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    } else if (camera) {
        world_.DrawQueue(queue_, view, scene.FindFirstObjectOfType<Light>(), options_.look, backdrop);
    } else {
        world_.DrawSky(options_.look, backdrop);
    }
    // Read before the resolve and the UI draw, whose calls are added on top.
    drawCalls_ = world_.drawCalls();
    if (smoothed) {
        smoothing_.Resolve(0);
        ++drawCalls_;
    }
    drawCalls_ += ui_.Draw(width, height);
}

}  // namespace platform
