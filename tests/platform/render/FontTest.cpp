#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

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
