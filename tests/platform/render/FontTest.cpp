#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "platform/render/Font.h"

using namespace platform;

namespace {

class FontLayout : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string file = Font::FindFontFile();
        if (!file.empty()) font.Load(file);
    }
    void SetUp() override {
        if (!font.loaded()) GTEST_SKIP() << "no font installed (fonts-dejavu-core)";
    }
    static Rect Extent(const std::vector<GlyphQuad>& glyphs) {
        Rect r{glyphs.front().min, glyphs.front().max};
        for (const auto& g : glyphs) {
            r.min = {std::min(r.min.x, g.min.x), std::min(r.min.y, g.min.y)};
            r.max = {std::max(r.max.x, g.max.x), std::max(r.max.y, g.max.y)};
        }
        return r;
    }
    static inline Font font;
};

TEST_F(FontLayout, AlignmentPlacesTheTextInTheBox) {
    const Rect box{{100, 200}, {700, 500}};
    struct Case {
        TextAlignment alignment;
        int column;  // 0 left, 1 centre, 2 right
        int row;     // 0 upper, 1 middle, 2 lower
    };
    for (Case c : {Case{TextAlignment::UpperLeft, 0, 0}, Case{TextAlignment::UpperCenter, 1, 0},
                   Case{TextAlignment::UpperRight, 2, 0}, Case{TextAlignment::MiddleLeft, 0, 1},
                   Case{TextAlignment::MiddleCenter, 1, 1}, Case{TextAlignment::MiddleRight, 2, 1},
                   Case{TextAlignment::LowerLeft, 0, 2}, Case{TextAlignment::LowerCenter, 1, 2},
                   Case{TextAlignment::LowerRight, 2, 2}}) {
        SCOPED_TRACE(EnumNames<TextAlignment>::names[static_cast<int>(c.alignment)]);
        auto glyphs = font.Layout("LEVEL 12", 60, c.alignment, box);
        ASSERT_EQ(glyphs.size(), 7u);  // the space has no picture
        Rect ink = Extent(glyphs);
        const float slack = 8;  // side bearings and the atlas's soft edge
        EXPECT_GE(ink.min.x, box.min.x - slack);
        EXPECT_LE(ink.max.x, box.max.x + slack);
        if (c.column == 0) {
            EXPECT_NEAR(ink.min.x, box.min.x, slack);
        }
        if (c.column == 1) {
            EXPECT_NEAR(ink.center().x, box.center().x, slack);
        }
        if (c.column == 2) {
            EXPECT_NEAR(ink.max.x, box.max.x, slack);
        }
        if (c.row == 0) {
            EXPECT_NEAR(ink.max.y, box.max.y, 0.35f * 60);
        }
        if (c.row == 1) {
            EXPECT_NEAR(ink.center().y, box.center().y, 0.2f * 60);
        }
        if (c.row == 2) {
            EXPECT_NEAR(ink.min.y, box.min.y, 0.35f * 60);
        }
    }
}

TEST_F(FontLayout, LineBreaksStartNewLinesBelow) {
    const Rect box{{0, 0}, {1000, 1000}};
    auto one = font.Layout("LEVEL 5", 50, TextAlignment::UpperLeft, box);
    auto two = font.Layout("LEVEL 5\nCOMPLETE", 50, TextAlignment::UpperLeft, box);
    ASSERT_EQ(two.size(), one.size() + 8);
    // The first line is where it was alone; the second starts at the left edge one line lower.
    for (std::size_t i = 0; i < one.size(); ++i) EXPECT_FLOAT_EQ(two[i].min.y, one[i].min.y);
    const GlyphQuad& c = two[one.size()];
    EXPECT_NEAR(c.min.x, two[0].min.x, 4);
    float lineStep = two[0].max.y - c.max.y;
    EXPECT_NEAR(lineStep, font.LineHeight(50), 3);
    EXPECT_GT(font.Measure("A\nB", 50).y, font.Measure("A", 50).y + font.LineHeight(50) * 0.9f);
}

TEST_F(FontLayout, SizeScalesLinearlyAndUnknownCharactersShowAsQuestionMarks) {
    Vector2 small = font.Measure("Senstvty: 2", 24), big = font.Measure("Senstvty: 2", 96);
    EXPECT_NEAR(big.x, small.x * 4, small.x * 0.02f);
    EXPECT_NEAR(big.y, small.y * 4, small.y * 0.02f);

    const Rect box{{0, 0}, {100, 100}};
    auto unknown = font.Layout("\xE2\x82\xAC", 40, TextAlignment::MiddleCenter, box);  // the euro sign is not baked
    auto question = font.Layout("?", 40, TextAlignment::MiddleCenter, box);
    ASSERT_EQ(unknown.size(), 1u);
    ASSERT_EQ(question.size(), 1u);
    EXPECT_EQ(unknown[0].uvMin, question[0].uvMin);
    EXPECT_EQ(unknown[0].min, question[0].min);
}

// Texts are decoded as they are laid out: a broken sequence is one '?', a carriage return is
// nothing, a kerning pair pulls its letters together in the layout as in the measure, and a list
// kept between frames holds only the last text laid out into it.
TEST_F(FontLayout, DecodingKerningAndAKeptListAgreeWithFreshLayouts) {
    const Rect box{{0, 0}, {1000, 1000}};
    auto same = [](const std::vector<GlyphQuad>& a, const std::vector<GlyphQuad>& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i].min != b[i].min || a[i].max != b[i].max || a[i].uvMin != b[i].uvMin) return false;
        return true;
    };
    auto at = [&](const char* text) { return font.Layout(text, 50, TextAlignment::UpperLeft, box); };
    EXPECT_TRUE(same(at("A\r\nB"), at("A\nB")));
    auto broken = at("A\xC3\nB"), question = at("A?\nB");  // a lead byte cut short by the line break
    EXPECT_TRUE(same(broken, question));
    ASSERT_EQ(broken.size(), 3u);
    EXPECT_LT(broken[2].max.y, broken[0].min.y) << "B starts the second line";

    const float apart = font.Measure("A", 50).x + font.Measure("V", 50).x, kerned = font.Measure("AV", 50).x;
    EXPECT_LT(kerned, apart - 1) << "A and V kern";
    auto av = at("AV"), v = at("V");
    ASSERT_EQ(av.size(), 2u);
    // V's pen in "AV" is the pair's width less V's own advance: A's advance and the kerning.
    EXPECT_NEAR(av[1].min.x - v[0].min.x, kerned - font.Measure("V", 50).x, 0.01f);

    std::vector<GlyphQuad> kept;
    for (const char* text : {"LEVEL 12\nCOMPLETE", "5", "", "TAP TO PLAY"}) {
        SCOPED_TRACE(text);
        font.Layout(text, 50, TextAlignment::MiddleCenter, box, kept);
        EXPECT_TRUE(same(kept, font.Layout(text, 50, TextAlignment::MiddleCenter, box)));
    }
}

// A trimmed glyph quad must keep every texel reaching the value, with the one texel around it
// that linear filtering reads, and map the screen to the atlas as the whole quad did.
TEST_F(FontLayout, TrimmedGlyphQuadsKeepEveryTexelThatReachesTheValue) {
    const int W = font.atlasWidth(), H = font.atlasHeight();
    const auto& atlas = font.atlas();
    struct Case {
        float value;
        enum { Whole, Smaller, Either } area;  // Smaller: the text's own edge lies well inside the padding
    };
    for (Case c : {Case{0.0f, Case::Whole}, Case{0.2f, Case::Either}, Case{0.36f, Case::Smaller},
                   Case{0.45f, Case::Smaller}, Case{0.9f, Case::Smaller}, Case{1.0f, Case::Smaller}}) {
        for (const GlyphQuad& whole : font.Layout("Wg@j,.|", 72, TextAlignment::MiddleCenter, {{0, 0}, {600, 200}})) {
            SCOPED_TRACE(testing::Message() << "value " << c.value << " glyph at x " << whole.min.x);
            ASSERT_NE(whole.ink, nullptr);
            GlyphQuad q = whole;
            bool drawn = TrimToInk(q, c.value);
            // Texel rectangles, atlas rows down: x0..x1, y0 (top)..y1.
            auto texels = [&](const GlyphQuad& g, int& x0, int& x1, int& y0, int& y1) {
                x0 = static_cast<int>(std::lround(g.uvMin.x * W));
                x1 = static_cast<int>(std::lround(g.uvMax.x * W));
                y0 = static_cast<int>(std::lround(g.uvMax.y * H));
                y1 = static_cast<int>(std::lround(g.uvMin.y * H));
            };
            int gx0, gx1, gy0, gy1, tx0 = 0, tx1 = 0, ty0 = 0, ty1 = 0;
            texels(whole, gx0, gx1, gy0, gy1);
            if (drawn) texels(q, tx0, tx1, ty0, ty1);
            for (int y = gy0; y < gy1; ++y)
                for (int x = gx0; x < gx1; ++x) {
                    if (atlas[static_cast<std::size_t>(y) * W + x] / 255.0f < c.value) continue;
                    ASSERT_TRUE(drawn) << "texel " << x << "," << y << " reaches the value";
                    EXPECT_TRUE(x >= tx0 + 1 || tx0 == gx0) << "left margin, texel " << x;
                    EXPECT_TRUE(x < tx1 - 1 || tx1 == gx1) << "right margin, texel " << x;
                    EXPECT_TRUE(y >= ty0 + 1 || ty0 == gy0) << "top margin, texel " << y;
                    EXPECT_TRUE(y < ty1 - 1 || ty1 == gy1) << "bottom margin, texel " << y;
                }
            if (!drawn) continue;
            // The same screen point reads the same atlas point as before.
            auto uvAt = [&](Vector2 s) {
                return Vector2{whole.uvMin.x + (s.x - whole.min.x) / (whole.max.x - whole.min.x) * (whole.uvMax.x - whole.uvMin.x),
                               whole.uvMin.y + (s.y - whole.min.y) / (whole.max.y - whole.min.y) * (whole.uvMax.y - whole.uvMin.y)};
            };
            for (auto [s, uv] : {std::pair{q.min, q.uvMin}, std::pair{q.max, q.uvMax}}) {
                EXPECT_NEAR(uvAt(s).x, uv.x, 1e-5f);
                EXPECT_NEAR(uvAt(s).y, uv.y, 1e-5f);
            }
            float area = (q.max.x - q.min.x) * (q.max.y - q.min.y), wholeArea = (whole.max.x - whole.min.x) * (whole.max.y - whole.min.y);
            if (c.area == Case::Smaller) {
                EXPECT_LT(area, wholeArea * 0.9f);
            }
            if (c.area == Case::Whole) {
                EXPECT_FLOAT_EQ(area, wholeArea);
            }
        }
    }
}

TEST(FontFile, SettingComesFirstThenTheEnvironmentThenTheFallbacks) {
    std::string installed;
    for (const std::string& p : Font::FallbackPaths())
        if (FILE* f = std::fopen(p.c_str(), "rb")) {
            std::fclose(f);
            installed = p;
            break;
        }
    if (installed.empty()) GTEST_SKIP() << "no font installed (fonts-dejavu-core)";
    std::string other = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (FILE* f = std::fopen(other.c_str(), "rb")) std::fclose(f); else other = installed;

    ::setenv("BT_FONT", other.c_str(), 1);
    EXPECT_EQ(Font::FindFontFile(installed), installed);
    EXPECT_EQ(Font::FindFontFile(), other);
    EXPECT_EQ(Font::FindFontFile("/nonexistent/font.ttf"), other);
    ::setenv("BT_FONT", "/nonexistent/font.ttf", 1);
    EXPECT_EQ(Font::FindFontFile(), installed);
    ::unsetenv("BT_FONT");

    Font font;
    std::string notAFont = ::testing::TempDir() + "not_a_font.ttf";
    if (FILE* f = std::fopen(notAFont.c_str(), "wb")) {
        std::fputs("LEVEL 1", f);
        std::fclose(f);
    }
    EXPECT_FALSE(font.Load(notAFont));
    EXPECT_FALSE(font.Load("/nonexistent/font.ttf"));
    EXPECT_FALSE(font.loaded());
    EXPECT_TRUE(font.Layout("A", 20, TextAlignment::MiddleCenter, Rect{}).empty());
}

}  // namespace
