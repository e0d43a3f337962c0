#pragma once
// Draws the UI components of a scene over the 3D frame, in a few draw calls: world-space texts
// first (far to near, at their transform's world position projected through the camera), then
// every screen-space Image, Text and Slider in hierarchy order (roots in order, an object before
// its children), active and enabled ones only. Later elements are drawn on top.
//
// Images are rounded rectangles. Their sprite picks the shape: "" or "rounded" (corner radius 28
// canvas units, never more than half the short side), "square", "circle" (a circle, or a pill
// in a long rectangle). An image covering the whole screen is always square. A button's tint
// (Selectable::tintColor) multiplies its target graphic's colour.
// Texts are laid out in their rectangle by their alignment, fontSize in canvas units; light
// texts get a soft drop shadow so they read on the bright world. A transform's local scale and
// rotation about z (star twists, count punches) scale and turn the element about its pivot.
// Sliders draw a track, the filled part up to the value, and a round knob.
#include <GLES3/gl3.h>

#include <vector>

#include "platform/core/Color.h"
#include "platform/render/Font.h"
#include "platform/render/GlProgram.h"
#include "platform/render/RenderView.h"

namespace platform {

class Scene;

struct UiVertex {
    float x, y;            // screen pixels, y up
    float u, v;            // atlas coordinates (text)
    float color[4];
    float localX, localY;  // pixels from the shape's centre
    // Shapes (kind 0, or 3 with square corners): half width, half height, corner radius; text (1):
    // grow, -, edge softness; soft pill shadows (2): half width, half height, blur. All in screen pixels.
    float shape[4];
};

class UiRenderer {
public:
    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // GL objects and the font atlas texture; `font` may be null or not loaded (texts are then skipped)
    // and must outlive the renderer.
    bool Init(const Font* font);
    // The font Build lays texts out with (Init sets it too).
    void SetFont(const Font* font) { font_ = font; }

    // Builds the frame's UI quads (needs no GL). `view` places world-space texts; without a camera they are skipped.
    void Build(const Scene& scene, const RenderView* view, int width, int height);
    const std::vector<UiVertex>& vertices() const { return vertices_; }

    // A backdrop is the first image that covers the whole screen unturned with square corners
    // (the end screen's dark background). Blending it over the full frame would cost a pass over
    // every pixel; instead the world's programs mix its colour in as they draw. This takes it out
    // of what Build made and returns its colour (alpha 0 when there is none): the elements drawn
    // before it get their colours mixed toward it, or are dropped when it is opaque.
    Color TakeBackdrop();
    static constexpr float kOpaqueBackdrop = 0.999f;

    // Draws what Build made, in order: one draw call per run of elements of one kind (none when
    // empty). Returns the draw calls made.
    int Draw(int width, int height);

private:
    // One program per kind of element (rounded shape, text, soft shadow, square shape): a shader
    // with all of them in branches pays for all of them on every pixel under a software GL.
    GlProgram programs_[4];
    GLuint vao_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0, atlasTexture_ = 0;
    std::size_t indexCapacity_ = 0;
    const Font* font_ = nullptr;
    std::vector<UiVertex> vertices_;
    std::vector<GlyphQuad> glyphs_;  // one text's layout at a time, kept between frames
    std::size_t firstCover_ = static_cast<std::size_t>(-1);  // the backdrop's quad in vertices_
};

}  // namespace platform
