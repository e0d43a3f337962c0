#include "platform/render/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <unordered_map>

#include "platform/render/Font.h"
#include "platform/render/Shaders.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace platform {

namespace {

constexpr float kCornerRadius = 28.0f;  // canvas units
constexpr float kShapeKind = 0, kTextKind = 1, kSoftKind = 2, kSquareKind = 3;
constexpr int kKinds = 4;

// Slider look: a light track, a blue fill and a white knob with a soft shadow.
constexpr Color kTrackColor{0.80f, 0.84f, 0.92f, 1};
constexpr Color kFillColor{0.33f, 0.63f, 1.0f, 1};
constexpr Color kKnobColor{1, 1, 1, 1};
constexpr Color kKnobShadow{0.05f, 0.05f, 0.20f, 0.35f};
constexpr Color kTextShadow{0.10f, 0.10f, 0.25f, 0.45f};

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// How an element's own coordinates (its unscaled rectangle from 0 to `size`) reach the screen:
// scaled by the transforms' local scales, then turned about the pivots of the rotated ones.
struct Placement {
    Vector2 origin, scale{1, 1}, size;
    struct Turn {
        Vector2 pivot;
        float cos, sin;
    };
    std::vector<Turn> turns;

    Vector2 ToScreen(Vector2 local) const {
        Vector2 p{origin.x + scale.x * local.x, origin.y + scale.y * local.y};
        for (const Turn& t : turns) {
            Vector2 d = p - t.pivot;
            p = {t.pivot.x + d.x * t.cos - d.y * t.sin, t.pivot.y + d.x * t.sin + d.y * t.cos};
        }
        return p;
    }
};

bool Place(const SceneObject& obj, Placement& out) {
    Rect r = RectLayout::ScreenRectOf(obj);
    Vector2 scale{1, 1};
    for (const Transform* t = &obj.transform(); t && !t->gameObject().GetComponent<Canvas>(); t = t->parent()) {
        Vector3 s = t->localScale();
        scale = {scale.x * std::fabs(s.x), scale.y * std::fabs(s.y)};
    }
    if (scale.x < 1e-6f || scale.y < 1e-6f) return false;
    out.origin = r.min;
    out.scale = scale;
    out.size = {r.size().x / scale.x, r.size().y / scale.y};
    out.turns.clear();
    for (const Transform* t = &obj.transform(); t && !t->gameObject().GetComponent<Canvas>(); t = t->parent()) {
        Quaternion q = t->localRotation();
        if (q.x == 0 && q.y == 0 && q.z == 0) continue;
        float angle = q.eulerAngles().z * Mathf::Deg2Rad;
        if (std::fabs(std::sin(angle)) < 1e-6f && std::cos(angle) > 0) continue;
        const RectLayout* layout = t->gameObject().GetComponent<RectLayout>();
        Vector2 pivot = layout ? layout->pivot : Vector2{0.5f, 0.5f};
        Rect pr = t == &obj.transform() ? r : RectLayout::ScreenRectOf(t->gameObject());
        out.turns.push_back({{pr.min.x + pivot.x * pr.size().x, pr.min.y + pivot.y * pr.size().y}, std::cos(angle), std::sin(angle)});
    }
    return true;
}

float Luminance(Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

class Builder {
public:
    Builder(std::vector<UiVertex>& out, std::vector<GlyphQuad>& glyphs, const Font* font, int width, int height)
        : out_(out), glyphs_(glyphs), font_(font), width_(width), height_(height) {}

    // A shape over a local rectangle: radius (kind 0) or blur (kind 2) in screen pixels.
    void Shape(const Placement& p, Rect local, Color color, float radiusOrBlur, float kind) {
        if (color.a <= 0.001f) return;
        if (kind == kShapeKind && radiusOrBlur <= 0) kind = kSquareKind;  // the cheaper program
        Vector2 half{local.size().x * p.scale.x * 0.5f, local.size().y * p.scale.y * 0.5f};
        // Grow the quad so the anti-aliased (or blurred) edge has room.
        float grow = kind == kSoftKind ? radiusOrBlur + 1 : 1;
        Vector2 growLocal{grow / p.scale.x, grow / p.scale.y};
        Vector2 lo = local.min - growLocal, hi = local.max + growLocal;
        Vector2 halfOut = half + Vector2{grow, grow};
        Vector2 corners[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
        Vector2 locals[4] = {{-halfOut.x, -halfOut.y}, {halfOut.x, -halfOut.y}, {halfOut.x, halfOut.y}, {-halfOut.x, halfOut.y}};
        for (int i = 0; i < 4; ++i) {
            Vector2 s = p.ToScreen(corners[i]);
            out_.push_back({s.x, s.y, 0, 0, {color.r, color.g, color.b, color.a}, locals[i].x, locals[i].y,
                            {half.x, half.y, radiusOrBlur, kind}});
        }
    }

    // Glyph quads; `grow` thickens them (in atlas distance units, 0.5 = the whole soft edge).
    void Glyphs(const Placement& p, const std::vector<GlyphQuad>& glyphs, Color color, float grow, float softness,
                Vector2 offset) {
        if (color.a <= 0.001f) return;
        for (GlyphQuad g : glyphs) {
            if (!TrimToInk(g, LowestDrawnDistance(p, g, grow, softness))) continue;
            Vector2 corners[4] = {{g.min.x, g.min.y}, {g.max.x, g.min.y}, {g.max.x, g.max.y}, {g.min.x, g.max.y}};
            Vector2 uvs[4] = {{g.uvMin.x, g.uvMin.y}, {g.uvMax.x, g.uvMin.y}, {g.uvMax.x, g.uvMax.y}, {g.uvMin.x, g.uvMax.y}};
            for (int i = 0; i < 4; ++i) {
                Vector2 s = p.ToScreen(corners[i]) + offset;
                out_.push_back({s.x, s.y, uvs[i].x, uvs[i].y, {color.r, color.g, color.b, color.a}, 0, 0,
                                {grow, 0, softness, kTextKind}});
            }
        }
    }

    // A distance the text program draws nothing below, for a glyph drawn so: its smoothing width
    // is the screen change of the distance (fwidth), at most 2*sqrt(2) texel steps per texel a
    // pixel spans (4 kept for margin). Pixels reading less are left exactly as they were, so the
    // quad can stop where the atlas falls below it.
    static float LowestDrawnDistance(const Placement& p, const GlyphQuad& g, float grow, float softness) {
        if (!g.ink) return 0;
        float screenW = std::fabs(g.max.x - g.min.x) * p.scale.x, screenH = std::fabs(g.max.y - g.min.y) * p.scale.y;
        if (screenW <= 0 || screenH <= 0) return 0;
        float texelsPerPixel = std::max(static_cast<float>(g.ink->w) / screenW, static_cast<float>(g.ink->h) / screenH);
        float widest = std::max(4.0f * static_cast<float>(g.ink->maxStep) / 255.0f * texelsPerPixel, 1e-4f);
        return 0.5f - grow - widest * 0.7f * softness;
    }

    void TextBlock(const Placement& p, const std::vector<GlyphQuad>& glyphs, Color color, float pixelSize) {
        if (Luminance(color) > 0.7f) {
            // A soft dark halo a little below: light text reads on the bright sky and ground.
            Color shadow = kTextShadow.WithAlpha(kTextShadow.a * color.a);
            Glyphs(p, glyphs, shadow, 0.14f, 2.5f, {0, -std::max(1.0f, pixelSize * p.scale.y * 0.04f)});
        }
        Glyphs(p, glyphs, color, 0, 1.0f, {});
    }

    void Image(const platform::Image& image, const Placement& p, Color tint, float canvasScale) {
        Color color = Multiply(image.color(), tint);
        Vector2 screen{p.size.x * p.scale.x, p.size.y * p.scale.y};
        float shortSide = std::min(screen.x, screen.y);
        Rect r = RectLayout::ScreenRectOf(image.gameObject());
        bool fullScreen = r.min.x <= 0.5f && r.min.y <= 0.5f && r.max.x >= width_ - 0.5f && r.max.y >= height_ - 0.5f;
        float radius = std::min(kCornerRadius * canvasScale * std::min(p.scale.x, p.scale.y), shortSide * 0.5f);
        if (image.sprite == "square" || fullScreen) radius = 0;
        if (image.sprite == "circle") radius = shortSide * 0.5f;
        std::size_t before = out_.size();
        Shape(p, Rect{{0, 0}, p.size}, color, radius, kShapeKind);
        // Unturned and covering every pixel whole: a flat layer over all drawn before it.
        Vector2 lo = p.ToScreen({0, 0}), hi = p.ToScreen(p.size);
        if (out_.size() > before && radius == 0 && p.turns.empty() && firstCover_ == kNone && lo.x <= 0 && lo.y <= 0 &&
            hi.x >= static_cast<float>(width_) && hi.y >= static_cast<float>(height_))
            firstCover_ = before / 4;
    }

    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t firstCover() const { return firstCover_; }

    void ScreenText(const platform::Text& text, const Placement& p, Color tint, float canvasScale) {
        if (!font_ || text.text().empty()) return;
        float pixelSize = text.fontSize * canvasScale;
        font_->Layout(text.text(), pixelSize, text.alignment, Rect{{0, 0}, p.size}, glyphs_);
        TextBlock(p, glyphs_, Multiply(text.color(), tint), pixelSize);
    }

    // A world-space text: laid out around its projected point, `pixelSize` tall on screen.
    void WorldText(const platform::Text& text, Vector3 screen, float pixelSize) {
        if (!font_ || text.text().empty()) return;
        Placement p;
        p.origin = {screen.x, screen.y};
        font_->Layout(text.text(), pixelSize, text.alignment, Rect{{0, 0}, {0, 0}}, glyphs_);
        TextBlock(p, glyphs_, text.color(), pixelSize);
    }

    void SliderParts(const Slider& slider, const Placement& p, Color tint) {
        bool horizontal = slider.direction == Slider::Direction::LeftToRight || slider.direction == Slider::Direction::RightToLeft;
        bool reversed = slider.direction == Slider::Direction::RightToLeft || slider.direction == Slider::Direction::TopToBottom;
        float t = slider.normalizedValue();
        if (reversed) t = 1 - t;
        Vector2 size = p.size;
        float along = horizontal ? size.x : size.y, across = horizontal ? size.y : size.x;
        float knob = std::min(across * 0.9f, along);
        float track = across * 0.32f;
        float start = knob * 0.5f, end = along - knob * 0.5f;
        float at = start + (end - start) * t;
        auto rect = [&](float a0, float a1, float c0, float c1) {
            return horizontal ? Rect{{a0, c0}, {a1, c1}} : Rect{{c0, a0}, {c1, a1}};
        };
        float mid = across * 0.5f;
        float scaleAcross = horizontal ? p.scale.y : p.scale.x;
        float trackRadius = track * 0.5f * scaleAcross;
        Shape(p, rect(0, along, mid - track * 0.5f, mid + track * 0.5f), kTrackColor, trackRadius, kShapeKind);
        float fill0 = reversed ? at : 0, fill1 = reversed ? along : at;
        if (fill1 > fill0) Shape(p, rect(fill0, fill1, mid - track * 0.5f, mid + track * 0.5f), kFillColor, trackRadius, kShapeKind);
        float knobPx = knob * scaleAcross;
        Placement shadow = p;
        shadow.origin.y -= knobPx * 0.08f;
        Shape(shadow, rect(at - knob * 0.5f, at + knob * 0.5f, mid - knob * 0.5f, mid + knob * 0.5f), kKnobShadow,
              knobPx * 0.12f, kSoftKind);
        Shape(p, rect(at - knob * 0.5f, at + knob * 0.5f, mid - knob * 0.5f, mid + knob * 0.5f), Multiply(kKnobColor, tint),
              knobPx * 0.5f, kShapeKind);
    }

private:
    std::vector<UiVertex>& out_;
    std::vector<GlyphQuad>& glyphs_;
    const Font* font_;
    int width_, height_;
    std::size_t firstCover_ = kNone;  // quad index
};

struct Walker {
    Builder& builder;
    const RenderView* view;
    std::unordered_map<const Graphic*, Color> tints;
    struct Pending {
        float depth, pixelSize;
        Vector3 screen;
        const Text* text;
    };
    std::vector<Pending> worldTexts;
    std::vector<const SceneObject*> screenObjects;

    // One object's UI components (its place in the order is found by the caller).
    void Visit(const SceneObject& obj) {
        bool screenUi = false;
        for (const auto& c : obj.components()) {
            if (!c->enabled() || c->isDestroying()) continue;
            if (auto* text = dynamic_cast<const Text*>(c.get()); text && text->worldSpace) {
                if (!view || text->text().empty()) continue;
                Vector3 screen;
                if (!view->WorldToScreen(text->transform().position(), screen)) continue;
                float size = text->fontSize / 100.0f * std::fabs(text->transform().lossyScale().y) * view->PixelsPerUnitAt(screen.z);
                if (size >= 1.0f) worldTexts.push_back({screen.z, size, screen, text});
            } else if (dynamic_cast<const Graphic*>(c.get()) || dynamic_cast<const Slider*>(c.get())) {
                screenUi = true;
            }
        }
        if (screenUi) screenObjects.push_back(&obj);
    }

    Color TintOf(const Graphic* g) const {
        auto it = tints.find(g);
        return it == tints.end() ? Color::white() : it->second;
    }

    void DrawScreenObject(const SceneObject& obj) {
        Placement p;
        if (!Place(obj, p)) return;
        float canvasScale = RectLayout::ScaleFactorOf(obj);
        for (const auto& c : obj.components()) {
            if (!c->enabled() || c->isDestroying()) continue;
            if (auto* image = dynamic_cast<const Image*>(c.get()))
                builder.Image(*image, p, TintOf(image), canvasScale);
            else if (auto* text = dynamic_cast<const Text*>(c.get()); text && !text->worldSpace)
                builder.ScreenText(*text, p, TintOf(text), canvasScale);
            else if (auto* slider = dynamic_cast<const Slider*>(c.get()))
                builder.SliderParts(*slider, p, slider->tintColor());
        }
    }
};

// The scene's drawing order for a few objects, without walking the scene: each object's path
// from its root (the root's place among the roots, then its place among its siblings at each
// level down), compared as words are, so a parent comes before its children.
class HierarchyOrder {
public:
    explicit HierarchyOrder(const Scene& scene) : scene_(scene) {}

    // Adds `obj` unless it or an ancestor is inactive or being destroyed, or it is in another scene.
    void Add(const SceneObject& obj, const void* payload) {
        if (&obj.scene() != &scene_) return;
        const std::size_t start = steps_.size();
        const Transform* t = &obj.transform();
        for (; t->parent(); t = t->parent()) {
            const SceneObject& o = t->gameObject();
            if (!o.activeSelf() || o.isDestroying()) return steps_.resize(start);
            const auto& siblings = t->parent()->children();
            steps_.push_back(static_cast<int>(std::find(siblings.begin(), siblings.end(), t) - siblings.begin()));
        }
        const SceneObject& root = t->gameObject();
        if (!root.activeSelf() || root.isDestroying()) return steps_.resize(start);
        steps_.push_back(RootIndex(t));
        std::reverse(steps_.begin() + static_cast<std::ptrdiff_t>(start), steps_.end());
        entries_.push_back({&obj, payload, start, steps_.size() - start});
    }

    struct Entry {
        const SceneObject* obj;
        const void* payload;
        std::size_t first, count;  // its path in steps_
    };
    // The entries in scene order (entries of one object keep the order they were added in).
    const std::vector<Entry>& Sorted() {
        std::stable_sort(entries_.begin(), entries_.end(), [this](const Entry& a, const Entry& b) {
            auto ai = steps_.begin() + static_cast<std::ptrdiff_t>(a.first), bi = steps_.begin() + static_cast<std::ptrdiff_t>(b.first);
            return std::lexicographical_compare(ai, ai + static_cast<std::ptrdiff_t>(a.count), bi, bi + static_cast<std::ptrdiff_t>(b.count));
        });
        return entries_;
    }

private:
    int RootIndex(const Transform* root) {
        for (const auto& [t, i] : roots_)
            if (t == root) return i;
        const auto& all = scene_.roots();
        int i = static_cast<int>(std::find(all.begin(), all.end(), root) - all.begin());
        roots_.push_back({root, i});
        return i;
    }

    const Scene& scene_;
    std::vector<int> steps_;
    std::vector<Entry> entries_;
    std::vector<std::pair<const Transform*, int>> roots_;  // the few roots UI lives under
};

bool Live(const Component& c) { return c.attached() && c.enabled() && !c.isDestroying(); }

// A text over something in a dormant piece of the level: beyond the reach of play, which holds
// all the camera can show, so it is out of view. (Screen UI in such a piece is drawn as ever.)
bool DormantWorldText(const Graphic& g) {
    if (!g.dormant()) return false;
    const auto* text = dynamic_cast<const Text*>(&g);
    return text && text->worldSpace;
}

}  // namespace

UiRenderer::~UiRenderer() {
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (atlasTexture_) glDeleteTextures(1, &atlasTexture_);
}

bool UiRenderer::Init(const Font* font) {
    font_ = font;
    for (int kind = 0; kind < kKinds; ++kind) {
        const std::string source = shaders::WithDefine(shaders::kUiFragment, "KIND " + std::to_string(kind));
        if (!programs_[kind].Build("ui", shaders::kUiVertex, source.c_str())) return false;
    }
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vertexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    auto attribute = [](GLuint index, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offset));
    };
    attribute(0, 2, offsetof(UiVertex, x));
    attribute(1, 2, offsetof(UiVertex, u));
    attribute(2, 4, offsetof(UiVertex, color));
    attribute(3, 2, offsetof(UiVertex, localX));
    attribute(4, 4, offsetof(UiVertex, shape));
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBindVertexArray(0);

    glGenTextures(1, &atlasTexture_);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (font && font->loaded())
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font->atlasWidth(), font->atlasHeight(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     font->atlas().data());
    else {
        const unsigned char empty = 0;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &empty);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

void UiRenderer::Build(const Scene& scene, const RenderView* view, int width, int height) {
    vertices_.clear();
    Builder builder(vertices_, glyphs_, font_, width, height);
    Walker walker{builder, view, {}, {}, {}};
    // Only the UI's own components are looked at, from their lists, never the whole scene.
    HierarchyOrder controls(scene), drawn(scene);
    for (const Selectable* s : Selectable::All()) {
        if (!Live(*s)) continue;
        if (s->targetGraphic) controls.Add(s->gameObject(), s);
        if (dynamic_cast<const Slider*>(s)) drawn.Add(s->gameObject(), nullptr);
    }
    // In scene order, so that of two controls tinting one graphic the later one wins.
    for (const auto& e : controls.Sorted()) {
        auto* s = static_cast<const Selectable*>(e.payload);
        walker.tints[s->targetGraphic.get()] = s->tintColor();
    }
    for (const Graphic* g : Graphic::All())
        if (Live(*g) && !DormantWorldText(*g)) drawn.Add(g->gameObject(), nullptr);
    const SceneObject* last = nullptr;
    for (const auto& e : drawn.Sorted()) {
        if (e.obj != last) walker.Visit(*e.obj);  // an object with several UI components once
        last = e.obj;
    }

    std::stable_sort(walker.worldTexts.begin(), walker.worldTexts.end(),
                     [](const auto& a, const auto& b) { return a.depth > b.depth; });
    for (const auto& w : walker.worldTexts) builder.WorldText(*w.text, w.screen, w.pixelSize);
    for (const SceneObject* obj : walker.screenObjects) walker.DrawScreenObject(*obj);
    firstCover_ = builder.firstCover();
}

Color UiRenderer::TakeBackdrop() {
    if (firstCover_ >= vertices_.size() / 4) return Color::clear();
    const float* c = vertices_[firstCover_ * 4].color;
    const Color backdrop{c[0], c[1], c[2], c[3]};
    const auto coverBegin = vertices_.begin() + static_cast<std::ptrdiff_t>(firstCover_ * 4);
    if (backdrop.a >= kOpaqueBackdrop) {
        // Nothing drawn before it shows.
        vertices_.erase(vertices_.begin(), coverBegin + 4);
    } else {
        // Blending is linear: a colour mixed toward the backdrop and then blended lands where
        // blending first and laying the backdrop over would.
        for (auto v = vertices_.begin(); v != coverBegin; ++v)
            for (int i = 0; i < 3; ++i) v->color[i] += (c[i] - v->color[i]) * backdrop.a;
        vertices_.erase(coverBegin, coverBegin + 4);
    }
    firstCover_ = static_cast<std::size_t>(-1);
    return backdrop;
}

int UiRenderer::Draw(int width, int height) {
    if (vertices_.empty()) return 0;
    std::size_t quads = vertices_.size() / 4;
    glBindVertexArray(vao_);
    EnsureQuadIndices(indexBuffer_, quads, indexCapacity_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(UiVertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);  // keep the frame opaque
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    int draws = 0;
    for (std::size_t first = 0; first < quads;) {
        const int kind = std::clamp(static_cast<int>(vertices_[first * 4].shape[3] + 0.5f), 0, kKinds - 1);
        std::size_t end = first + 1;
        while (end < quads && static_cast<int>(vertices_[end * 4].shape[3] + 0.5f) == kind) ++end;
        const GlProgram& program = programs_[kind];
        program.Use();
        glUniform2f(program.Uniform("u_screen"), static_cast<float>(width), static_cast<float>(height));
        glUniform1i(program.Uniform("u_atlas"), 0);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - first) * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(first * 6 * sizeof(GLuint)));
        ++draws;
        first = end;
    }
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    return draws;
}

}  // namespace platform
