#pragma once
// A TrueType font baked into a signed-distance atlas (one channel, 128 = the glyph's edge), so one
// atlas draws crisp text at every size, and text layout in screen pixels (y up). Latin-1 is
// baked; other characters draw as '?'.
//
// The font is found by FindFontFile: the path asked for, then the BT_FONT environment variable,
// then a short list of places DejaVu Sans Bold is installed.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Vector.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Text.h"

namespace platform {

// Where a glyph's distance field reaches each value: the highest value in each of its atlas rows
// and columns, and the largest step between neighbouring texels (all in 0..255).
struct GlyphInk {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rowMax;  // top to bottom
    std::vector<std::uint8_t> colMax;  // left to right
    int maxStep = 255;
};

// One glyph placed on screen: a quad and where its picture sits in the atlas (0..1).
struct GlyphQuad {
    Vector2 min, max;      // pixels, y up
    Vector2 uvMin, uvMax;  // uvMin is the atlas corner at `min`
    const GlyphInk* ink = nullptr;  // the font's, while it stays loaded
};

// The part of a glyph's quad that can sample a distance of `minValue` (0..1) or more: the texels
// that reach it and one more all round (linear filtering reaches one texel). Everywhere outside,
// the atlas reads below `minValue`. False when no texel reaches it (nothing to draw).
bool TrimToInk(GlyphQuad& quad, float minValue);

class Font {
public:
    // The first readable font file among `preferred` (if not empty), $BT_FONT and the fallbacks;
    // empty when there is none.
    static std::string FindFontFile(const std::string& preferred = {});
    static const std::vector<std::string>& FallbackPaths();

    // Reads the file and bakes the atlas; false (with a log line) if the file is missing or not a font.
    bool Load(const std::string& path);
    bool loaded() const { return !atlas_.empty(); }
    const std::string& path() const { return path_; }

    int atlasWidth() const { return atlasWidth_; }
    int atlasHeight() const { return atlasHeight_; }
    const std::vector<std::uint8_t>& atlas() const { return atlas_; }

    // Distance from one baseline to the next at a font size (the size is the height from the
    // lowest descender to the highest ascender, in pixels).
    float LineHeight(float pixelSize) const;
    // Width of the widest line and height of all lines ("\n" breaks lines).
    Vector2 Measure(std::string_view text, float pixelSize) const;
    // Lays the text out inside `box` by the alignment (text may overflow the box; it is not wrapped).
    std::vector<GlyphQuad> Layout(std::string_view text, float pixelSize, TextAlignment alignment, Rect box) const;
    // The same into `quads` (emptied first): a list kept between frames is laid out into without
    // allocating once it has grown to the longest text.
    void Layout(std::string_view text, float pixelSize, TextAlignment alignment, Rect box,
                std::vector<GlyphQuad>& quads) const;
    // The pixel width of the soft edge the atlas holds, at a font size (for the shader's smoothing).
    float DistanceRange(float pixelSize) const;

private:
    struct Glyph {
        int x = 0, y = 0, w = 0, h = 0;  // atlas rectangle (y down)
        float xOffset = 0, yOffset = 0;  // top-left corner from the pen position, baked pixels, y down
        float advance = 0;               // baked pixels
        GlyphInk ink;
    };
    const Glyph* Find(std::uint32_t codepoint) const;
    float LineWidth(std::string_view line, float k) const;  // one line of UTF-8
    float Kerning(std::uint32_t left, std::uint32_t right) const;  // baked pixels

    std::string path_;
    std::unordered_map<std::uint32_t, Glyph> glyphs_;
    std::unordered_map<std::uint64_t, float> kerning_;  // baked pixels, by (left << 32 | right)
    std::vector<std::uint8_t> atlas_;
    int atlasWidth_ = 0, atlasHeight_ = 0;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;  // baked pixels (descent negative)
};

}  // namespace platform
