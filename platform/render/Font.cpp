/*
 * Bakes a TrueType font's Latin glyphs into one distance-field atlas and turns UTF-8 text into
 * textured quads over it. Load makes and packs the bitmaps and records advances and kerning at 48
 * pixels; measuring and layout scale those numbers by the wanted size over 48. Both share the same
 * line splitting, decoding and width code, so their results agree. The quads point into the font's
 * glyph table, which TrimToInk reads to cut away empty margins.
 */
#include "platform/render/Font.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/core/Log.h"
#include "platform/core/Threads.h"

namespace platform {

namespace {

// Baked glyph height and the distance ramp around each edge, in atlas pixels. A 48-pixel bake
// stays sharp from small labels up to the big level title.
constexpr float kBakeSize = 48.0f;
constexpr int kPadding = 6;
constexpr unsigned char kOnEdge = 128;
// The ramp drops 128 / 6, about 21.3, for each atlas pixel outward, so it reaches 0 at the
// padding's rim. DistanceRange relies on the same padding.
constexpr float kDistanceScale = static_cast<float>(kOnEdge) / kPadding;
constexpr int kAtlasWidth = 1024;

// Calls `f` with each code point of one line of UTF-8 (no '\n' in it); broken sequences become
// '?', '\r' is skipped. Decoded in place: laying text out every frame makes no lists.
template <class F>
void ForEachCodepoint(std::string_view line, F&& f) {
    for (std::size_t i = 0; i < line.size();) {
        auto c = static_cast<unsigned char>(line[i]);
        std::uint32_t cp = '?';
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + extra >= line.size() + (extra == 0)) {  // bad lead byte, or cut short
            ++i;
        } else {
            // Keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for 1, 2 or 3 further
            // bytes. For C3 A9 that is 3, then (3 << 6) | 0x29 = 233.
            cp = extra == 0 ? c : c & (0x3F >> extra);
            bool ok = true;
            for (int k = 1; k <= extra; ++k) {
                auto cc = static_cast<unsigned char>(line[i + k]);
                if ((cc & 0xC0) != 0x80) ok = false;
                cp = (cp << 6) | (cc & 0x3F);
            }
            // A broken sequence gives up one byte, not its full length, so a good character right
            // behind is still read: C3 41 gives '?' and then 'A'.
            i += ok ? extra + 1 : 1;
            if (!ok) cp = '?';
        }
        if (cp != '\r') f(cp);
    }
}

// Calls `f` with each line of the text, split at '\n'. A '\n' byte never belongs to a longer
// UTF-8 sequence, so splitting first decodes every line as decoding the whole text would.
template <class F>
void ForEachLine(std::string_view text, F&& f) {
    // Empty text still yields one empty line, and a '\n' at the end yields one more, which matches
    // Layout's count of '\n' plus one.
    for (std::size_t start = 0;;) {
        std::size_t end = text.find('\n', start);
        f(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return;
        start = end + 1;
    }
}

// Notes the highest value in each row and column and the largest jump between side-by-side or
// stacked texels. With w and h 0 the pixels are not read, so they may be null.
void MeasureInk(const unsigned char* pixels, int w, int h, GlyphInk& ink) {
    ink.w = w;
    ink.h = h;
    ink.rowMax.assign(static_cast<std::size_t>(h), 0);
    ink.colMax.assign(static_cast<std::size_t>(w), 0);
    int step = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int v = pixels[y * w + x];
            ink.rowMax[y] = std::max<std::uint8_t>(ink.rowMax[y], static_cast<std::uint8_t>(v));
            ink.colMax[x] = std::max<std::uint8_t>(ink.colMax[x], static_cast<std::uint8_t>(v));
            if (x > 0) step = std::max(step, std::abs(v - pixels[y * w + x - 1]));
            if (y > 0) step = std::max(step, std::abs(v - pixels[(y - 1) * w + x]));
        }
    ink.maxStep = step;
}

}  // namespace

// Expects a quad that still spans its whole glyph: the cut is a fraction of the full bitmap, so
// trimming one quad twice would cut it wrongly. False means no texel reaches the value and the
// quad is left as it was; a quad without ink measurements returns true uncut.
bool TrimToInk(GlyphQuad& quad, float minValue) {
    const GlyphInk* ink = quad.ink;
    if (!ink || ink->w <= 0 || ink->h <= 0) return true;
    // Values below this byte read below minValue, however the texels around them are blended.
    int threshold = static_cast<int>(std::floor(minValue * 255.0f)) - 1;
    // A minValue of 0.25 gives floor(63.75) - 1 = 62; at 0 or below every texel qualifies and
    // nothing can be cut.
    if (threshold <= 0) return true;
    auto span = [threshold](const std::vector<std::uint8_t>& maxima, int& first, int& last) {
        first = 0;
        last = static_cast<int>(maxima.size()) - 1;
        while (first <= last && maxima[first] < threshold) ++first;
        while (last >= first && maxima[last] < threshold) --last;
        return first <= last;
    };
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    if (!span(ink->colMax, x0, x1) || !span(ink->rowMax, y0, y1)) return false;
    // Texel edges kept, one texel beyond the last that reaches the value.
    float left = static_cast<float>(std::max(x0 - 1, 0)), right = static_cast<float>(std::min(x1 + 2, ink->w));
    float top = static_cast<float>(std::max(y0 - 1, 0)), bottom = static_cast<float>(std::min(y1 + 2, ink->h));
    if (left == 0 && top == 0 && right == ink->w && bottom == ink->h) return true;
    // Atlas rows run down, the quad's y up: min.y is the glyph's bottom texel edge.
    float w = static_cast<float>(ink->w), h = static_cast<float>(ink->h);
    // Worked out into a copy, since each lerp needs both original ends. With 20 columns and ink in
    // 5 to 12, left is 4 and right 14, so x runs from 0.2 to 0.7 of the old width.
    GlyphQuad q = quad;
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    q.min.x = lerp(quad.min.x, quad.max.x, left / w);
    q.max.x = lerp(quad.min.x, quad.max.x, right / w);
    q.uvMin.x = lerp(quad.uvMin.x, quad.uvMax.x, left / w);
    q.uvMax.x = lerp(quad.uvMin.x, quad.uvMax.x, right / w);
    q.min.y = lerp(quad.max.y, quad.min.y, bottom / h);
    q.max.y = lerp(quad.max.y, quad.min.y, top / h);
    q.uvMin.y = lerp(quad.uvMax.y, quad.uvMin.y, bottom / h);
    q.uvMax.y = lerp(quad.uvMax.y, quad.uvMin.y, top / h);
    quad = q;
    return true;
}

const std::vector<std::string>& Font::FallbackPaths() {
    static const std::vector<std::string> paths = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",  // Debian, Ubuntu (fonts-dejavu-core)
        "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",              // Arch
        "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",           // Fedora
        "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans-Bold.ttf",
        "assets/fonts/DejaVuSans-Bold.ttf",                      // packed with the game (Android)
    };
    return paths;
}

// Tries the caller's path, then the BT_FONT environment variable, then the fallbacks; an empty
// string means none opened. Opening is the whole test: whether the file is a font shows in Load.
std::string Font::FindFontFile(const std::string& preferred) {
    auto readable = [](const std::string& p) { return !p.empty() && std::ifstream(p, std::ios::binary).good(); };
    if (readable(preferred)) return preferred;
    if (const char* env = std::getenv("BT_FONT"); env && readable(env)) return env;
    for (const std::string& p : FallbackPaths())
        if (readable(p)) return p;
    return {};
}

// Both failures return before a member is changed, so a font loaded earlier stays usable. A
// successful load replaces the glyph table and so invalidates the ink pointers of quads laid out
// before.
bool Font::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Warning("Font file not found: " + path);
        return false;
    }
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    // The offset lookup checks the file's signature; anything else is not a font (stb trusts its input).
    int offset = data.size() >= 12 ? stbtt_GetFontOffsetForIndex(data.data(), 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&info, data.data(), offset)) {
        Log::Warning("Not a TrueType font: " + path);
        return false;
    }
    // Scaled so that ascent minus descent is 48 pixels; descent is normally negative, below the
    // baseline.
    float scale = stbtt_ScaleForPixelHeight(&info, kBakeSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    ascent_ = ascent * scale;
    descent_ = descent * scale;
    lineGap_ = gap * scale;

    std::vector<std::uint32_t> codepoints;
    for (std::uint32_t c = 32; c < 127; ++c) codepoints.push_back(c);
    for (std::uint32_t c = 160; c < 256; ++c) codepoints.push_back(c);

    // Distance fields are the slow part of loading (about 1 ms a glyph): make them on a few threads.
    struct Baked {
        std::uint32_t cp = 0;
        Glyph glyph;
        unsigned char* pixels = nullptr;
    };
    std::vector<Baked> baked;
    for (std::uint32_t cp : codepoints) {
        int glyphIndex = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
        // Index 0 is the font's missing glyph: leaving such characters out lets Find fall back to
        // '?'. The space is kept regardless, for its advance.
        if (glyphIndex != 0 || cp == ' ') baked.push_back({cp, {}, nullptr});
    }
    std::atomic<std::size_t> next{0};
    // Each thread takes the next index from the shared counter and writes that one entry, so no
    // lock is needed as long as `baked` is not resized before the joins.
    auto bake = [&] {
        for (std::size_t i = next++; i < baked.size(); i = next++) {
            Baked& b = baked[i];
            int glyphIndex = stbtt_FindGlyphIndex(&info, static_cast<int>(b.cp));
            int advance = 0, bearing = 0;
            stbtt_GetGlyphHMetrics(&info, glyphIndex, &advance, &bearing);
            b.glyph.advance = advance * scale;
            int xo = 0, yo = 0;
            b.pixels = stbtt_GetGlyphSDF(&info, scale, glyphIndex, kPadding, kOnEdge, kDistanceScale, &b.glyph.w, &b.glyph.h, &xo, &yo);
            b.glyph.xOffset = static_cast<float>(xo);
            b.glyph.yOffset = static_cast<float>(yo);
            // stb gives null for a glyph without an outline, such as the space; zero sizes keep it
            // out of the measuring and drawing below.
            if (!b.pixels) b.glyph.w = b.glyph.h = 0;
            MeasureInk(b.pixels, b.glyph.w, b.glyph.h, b.glyph.ink);
        }
    };
    // hardware_concurrency may answer 0, which the clamp lifts to 1. The calling thread bakes too,
    // so 4 threads means 3 workers.
    std::size_t threads = kThreadsAvailable ? std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8) : 1;
    std::vector<std::thread> workers;
    for (std::size_t t = 1; t < threads; ++t) workers.emplace_back(bake);
    bake();
    for (std::thread& w : workers) w.join();

    // Shelf packing, rows top to bottom.
    int penX = 0, penY = 0, rowHeight = 0;
    for (Baked& b : baked) {
        if (!b.pixels) continue;
        // The spare texel keeps blended sampling from picking up a neighbour. At penX 1000 a glyph
        // 30 wide needs 1031 > 1024 and starts a new row.
        if (penX + b.glyph.w + 1 > kAtlasWidth) {
            penX = 0;
            penY += rowHeight + 1;
            rowHeight = 0;
        }
        b.glyph.x = penX;
        b.glyph.y = penY;
        penX += b.glyph.w + 1;
        rowHeight = std::max(rowHeight, b.glyph.h);
    }
    int height = 1;
    while (height < penY + rowHeight + 1) height *= 2;

    atlas_.assign(static_cast<std::size_t>(kAtlasWidth) * height, 0);
    atlasWidth_ = kAtlasWidth;
    atlasHeight_ = height;
    glyphs_.clear();
    for (const Baked& b : baked) {
        if (b.pixels) {
            for (int row = 0; row < b.glyph.h; ++row)
                std::copy_n(b.pixels + row * b.glyph.w, b.glyph.w,
                            atlas_.begin() + static_cast<std::ptrdiff_t>((b.glyph.y + row) * kAtlasWidth + b.glyph.x));
            stbtt_FreeSDF(b.pixels, nullptr);
        }
        glyphs_[b.cp] = b.glyph;
    }
    kerning_.clear();
    // Tries every ordered pair, at most 191 x 191, and stores just the nonzero ones; the left code
    // point fills the upper 32 bits, so AV and VA are different keys.
    for (const Baked& left : baked)
        for (const Baked& right : baked)
            if (int k = stbtt_GetCodepointKernAdvance(&info, static_cast<int>(left.cp), static_cast<int>(right.cp)))
                kerning_[(static_cast<std::uint64_t>(left.cp) << 32) | right.cp] = k * scale;
    path_ = path;
    return true;
}

const Font::Glyph* Font::Find(std::uint32_t codepoint) const {
    auto it = glyphs_.find(codepoint);
    if (it == glyphs_.end()) it = glyphs_.find('?');
    return it == glyphs_.end() ? nullptr : &it->second;
}

float Font::LineHeight(float pixelSize) const { return (ascent_ - descent_ + lineGap_) * pixelSize / kBakeSize; }

// How far the distance ramp reaches from an edge at this size: 6 atlas pixels become 3 at pixel
// size 24.
float Font::DistanceRange(float pixelSize) const { return kPadding * pixelSize / kBakeSize; }

float Font::Kerning(std::uint32_t left, std::uint32_t right) const {
    auto it = kerning_.find((static_cast<std::uint64_t>(left) << 32) | right);
    return it == kerning_.end() ? 0 : it->second;
}

// Sums advances and kerning just as Layout moves its pen; the two must stay in step or centred and
// right-aligned lines shift.
float Font::LineWidth(std::string_view line, float k) const {
    float width = 0;
    std::uint32_t previous = 0;
    bool first = true;
    ForEachCodepoint(line, [&](std::uint32_t cp) {
        if (!first) width += Kerning(previous, cp) * k;
        if (const Glyph* g = Find(cp)) width += g->advance * k;
        previous = cp;
        first = false;
    });
    return width;
}

Vector2 Font::Measure(std::string_view text, float pixelSize) const {
    float k = pixelSize / kBakeSize;
    float width = 0;
    std::size_t lines = 0;
    ForEachLine(text, [&](std::string_view line) {
        width = std::max(width, LineWidth(line, k));
        ++lines;
    });
    // The line gap counts between lines, not after the last; empty text is still one line high.
    float height = (ascent_ - descent_) * k + (lines - 1) * LineHeight(pixelSize);
    return {width, height};
}

std::vector<GlyphQuad> Font::Layout(std::string_view text, float pixelSize, TextAlignment alignment, Rect box) const {
    std::vector<GlyphQuad> quads;
    Layout(text, pixelSize, alignment, box, quads);
    return quads;
}

// Lines are neither wrapped nor clipped: the box just anchors them, and long text runs past it.
void Font::Layout(std::string_view text, float pixelSize, TextAlignment alignment, Rect box,
                  std::vector<GlyphQuad>& quads) const {
    quads.clear();
    if (!loaded() || pixelSize <= 0) return;
    float k = pixelSize / kBakeSize;
    const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    float blockHeight = (ascent_ - descent_) * k + (lines - 1) * LineHeight(pixelSize);

    // Relies on the enum running row by row: 5 is column 2, row 1, the right of the middle row.
    int column = static_cast<int>(alignment) % 3;  // left, centre, right
    int row = static_cast<int>(alignment) / 3;     // upper, middle, lower
    float top = row == 0 ? box.max.y : row == 1 ? box.center().y + blockHeight * 0.5f : box.min.y + blockHeight;
    float baseline = top - ascent_ * k;

    ForEachLine(text, [&](std::string_view line) {
        float width = LineWidth(line, k);
        float x = column == 0 ? box.min.x : column == 1 ? box.center().x - width * 0.5f : box.max.x - width;
        std::uint32_t previous = 0;
        bool previousPlaced = false;  // a pair kerns after a glyph that moved the pen
        ForEachCodepoint(line, [&](std::uint32_t cp) {
            if (previousPlaced) x += Kerning(previous, cp) * k;
            previous = cp;
            const Glyph* g = Find(cp);
            previousPlaced = g != nullptr;
            if (!g) return;
            if (g->w > 0) {
                GlyphQuad q;
                // yOffset runs down from the baseline to the bitmap's top: at -40 with h 52, the
                // quad reaches from 40k above the baseline to 12k below it.
                q.min = {x + g->xOffset * k, baseline - (g->yOffset + g->h) * k};
                q.max = {x + (g->xOffset + g->w) * k, baseline - g->yOffset * k};
                q.uvMin = {static_cast<float>(g->x) / atlasWidth_, static_cast<float>(g->y + g->h) / atlasHeight_};
                q.uvMax = {static_cast<float>(g->x + g->w) / atlasWidth_, static_cast<float>(g->y) / atlasHeight_};
                q.ink = &g->ink;
                quads.push_back(q);
            }
            x += g->advance * k;
        });
        baseline -= LineHeight(pixelSize);
    });
}

}  // namespace platform
