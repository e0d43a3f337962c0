/*
 * Draws small scenes offscreen and judges them by their pixels: where text and images land, how
 * they blend and what vanishes when switched off. SetUp puts a canvas in the fixture's scene, Box
 * lays out objects on it, and At or CountChanges reads the drawn frame. Draw replaces the frame,
 * so a test that compares two states copies what it needs of the first before it draws again. The
 * macro ahead of stb_image.h puts that library's function bodies in this source, so another one
 * linked into the same program must not define it too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "OffscreenFixture.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/ui/Text.h"

using namespace platform;
using platform::testing::OffscreenRender;
using platform::testing::Rgb;

namespace {

// Sum of the channel differences: {250, 10, 10} against {248, 12, 10} gives 4. The limit of 6 used
// below lets each channel be off by 2.
int Difference(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// The UI on the 180x320 test screen: canvas scale 1/6, so 6 canvas units make a pixel.
class UiRendering : public OffscreenRender {
protected:
    void SetUp() override {
        OffscreenRender::SetUp();
        // A skip raised in the base SetUp only returns from that function, so it has to be asked
        // for here before the scene is used.
        if (IsSkipped()) return;
        canvas = scene.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }
    // An object at a rectangle of the screen, in pixels.
    SceneObject* Box(const char* name, SceneObject* parent, Rect pixels) {
        SceneObject* o = scene.CreateObject(name, &parent->transform());
        auto* l = o->AddComponent<RectLayout>();
        // With both anchors on the same point nothing stretches with the parent, and the offsets
        // alone give the corners: pixel 30 becomes 180 canvas units.
        l->anchorMin = l->anchorMax = {0, 0};
        l->offsetMin = pixels.min * 6.0f;
        l->offsetMax = pixels.max * 6.0f;
        return o;
    }
    // Pixels that differ between `before` and the current frame, inside and outside a rectangle.
    void CountChanges(const std::vector<unsigned char>& before, Rect r, int& inside, int& outside) const {
        inside = outside = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // Row 0 of the frame is the top of the picture while y counts up from the bottom,
                // so y = 0 reads row 319. Of the four bytes of a pixel the last is not compared.
                std::size_t i = (static_cast<std::size_t>(kHeight - 1 - y) * kWidth + x) * 4;
                int d = std::abs(before[i] - frame[i]) + std::abs(before[i + 1] - frame[i + 1]) + std::abs(before[i + 2] - frame[i + 2]);
                // Small rounding differences do not count: a sum of 11 over the three channels is
                // ignored, 12 is a change.
                if (d < 12) continue;
                // The upper edges are left out, so a rectangle from 30 to 150 holds the columns 30
                // to 149.
                bool in = x >= r.min.x && x < r.max.x && y >= r.min.y && y < r.max.y;
                (in ? inside : outside)++;
            }
    }
    SceneObject* canvas = nullptr;
};

TEST_F(UiRendering, ATextDrawsInsideItsRectangleOnly) {
    const Rect rect{{30, 150}, {150, 190}};
    SceneObject* label = Box("Label", canvas, rect);
    auto* text = label->AddComponent<Text>();
    text->SetText("LEVEL 3");
    text->fontSize = 150;  // 25 pixels here
    text->setColor({0.1f, 0.1f, 0.2f, 1});
    if (!renderer_->font().loaded()) GTEST_SKIP() << "no font installed";
    label->SetActive(false);
    Draw();
    auto before = frame;
    label->SetActive(true);
    Draw();
    int inside = 0, outside = 0;
    CountChanges(before, rect, inside, outside);
    EXPECT_GT(inside, 150);
    EXPECT_EQ(outside, 0);

    // Two lines are taller than one, in the same rectangle.
    text->SetText("LEVEL 3\nCOMPLETE");
    Draw();
    int inside2 = 0, outside2 = 0;
    // Still measured against the frame without any text. The area reaches 20 pixels further up and
    // down than the label, as two lines of 25 pixels do not fit its height of 40.
    CountChanges(before, {{0, 130}, {180, 210}}, inside2, outside2);
    EXPECT_GT(inside2, inside * 1.5);
}

TEST_F(UiRendering, ImageAlphaDimsTheFrameBehindIt) {
    SceneObject* dark = Box("Dark", canvas, {{0, 0}, {180, 320}});
    auto* image = dark->AddComponent<Image>();
    struct Case {
        float alpha;
    };
    dark->SetActive(false);
    Draw();
    Rgb clear = At(90, 200);
    dark->SetActive(true);
    for (float alpha : {0.0f, 0.5f, 0.9f}) {
        SCOPED_TRACE(alpha);
        image->setColor({0, 0, 0, alpha});
        Draw();
        Rgb dimmed = At(90, 200);
        // Black at this alpha leaves 1 - alpha of the light: a clear sum of 600 would fall to 60
        // at 0.9. The 8 is for all three channels together.
        EXPECT_NEAR(dimmed.sum(), clear.sum() * (1 - alpha), 8);
        // Covering the whole screen it is square: the corners are dimmed too.
        EXPECT_NEAR(At(0, 0).sum(), At(1, 1).sum(), 8);
    }
}

TEST_F(UiRendering, ChildrenDrawOverParentsAndHiddenBranchesVanish) {
    Draw();
    Rgb backCentre = At(90, 160), backSide = At(40, 60), backCorner = At(20, 20);
    SceneObject* panel = Box("Panel", canvas, {{20, 20}, {160, 300}});
    panel->AddComponent<Image>()->setColor({1, 0, 0, 1});
    SceneObject* inner = Box("Inner", panel, {{60, 140}, {120, 180}});
    inner->AddComponent<Image>()->setColor({0, 1, 0, 1});
    Draw();
    Rgb centre = At(90, 160), side = At(40, 60);
    EXPECT_GT(centre.g, 240);
    EXPECT_LT(centre.r, 15);
    EXPECT_GT(side.r, 240);
    EXPECT_LT(side.g, 15);
    // Rounded corners: the very corner of the panel shows what is behind.
    EXPECT_LE(Difference(At(20, 20), backCorner), 6);

    // Only the panel is switched off; the centre, which was green from the inner image, must
    // return to the background with it.
    panel->SetActive(false);
    Draw();
    EXPECT_LE(Difference(At(90, 160), backCentre), 6);
    EXPECT_LE(Difference(At(40, 60), backSide), 6);
}

TEST_F(UiRendering, WorldSpaceTextSitsAtItsProjectedPosition) {
    if (!renderer_->font().loaded()) GTEST_SKIP() << "no font installed";
    SceneObject* count = scene.CreateObject("Count");
    count->transform().setPosition({1, 1.5f, 0});
    auto* text = count->AddComponent<Text>();
    text->worldSpace = true;
    text->fontSize = 80;  // 0.8 world units tall
    text->SetText("5");
    text->setColor({0.1f, 0.1f, 0.1f, 1});
    count->SetActive(false);
    Draw();
    auto before = frame;
    count->SetActive(true);
    Draw();
    Vector3 at = camera->WorldToScreenPoint({1, 1.5f, 0});
    // At a distance of 6 a half angle of 30 degrees shows 2 * 6 * tan(30) = 6.93 units, so on 320
    // pixels 0.8 units take about 37. Used as a half size, this gives a box twice as tall as the
    // text.
    float halfSize = 0.8f * camera->ScreenSize().y / (2 * 6 * std::tan(30 * Mathf::Deg2Rad));  // ~ the text's pixel height
    int inside = 0, outside = 0;
    CountChanges(before, {{at.x - halfSize, at.y - halfSize}, {at.x + halfSize, at.y + halfSize}}, inside, outside);
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);

    // Behind the camera: not drawn.
    count->transform().setPosition({0, 0, -10});
    Draw();
    // The rectangle is empty, so every changed pixel counts as outside and one number covers the
    // whole screen.
    CountChanges(before, {}, inside, outside);
    EXPECT_EQ(outside, 0);
}

TEST_F(UiRendering, ScreenshotIsAPngOfTheFrameTheRightWayUp) {
    SceneObject* top = Box("Top", canvas, {{0, 160}, {180, 320}});
    auto* image = top->AddComponent<Image>();
    image->sprite = "square";
    image->setColor({1, 0, 0, 1});
    Draw();
    std::string path = ::testing::TempDir() + "render_test_frame.png";
    ASSERT_TRUE(WriteFramePng(path, kWidth, kHeight));
    int w = 0, h = 0, channels = 0;
    // Asking for 4 channels fixes the layout at four bytes a pixel, whatever the file holds; the
    // indices below rely on it.
    unsigned char* png = stbi_load(path.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    // The red half is the top of the picture; alpha is opaque everywhere.
    EXPECT_GT(png[(10 * w + 90) * 4], 240);
    EXPECT_LT(png[(10 * w + 90) * 4 + 1], 20);
    EXPECT_LT(png[((h - 10) * w + 90) * 4], 240);
    EXPECT_EQ(png[((h - 10) * w + 90) * 4 + 3], 255);
    stbi_image_free(png);
    std::remove(path.c_str());

    EXPECT_FALSE(WriteFramePng("/nonexistent-dir/frame.png", kWidth, kHeight));
    EXPECT_FALSE(WriteFramePng(path, 0, kHeight));
}

TEST_F(UiRendering, AScreenCoveringBackdropLooksAsIfBlendedOverTheWholeFrame) {
    // A world with every kind of drawing under the backdrop: lit solids, a blob shadow, the sky,
    // a see-through mesh, particles, a world-space text, and a screen image drawn before it.
    camera->transform().setPosition({0, 4, -7});
    camera->transform().LookAt({0, 0, 0});
    Mesh("Ground", PrimitiveMesh::Cube, {0, -0.5f, 0}, {0.6f, 0.9f, 0.6f, 1}, {6, 1, 6});
    Mesh("Ball", PrimitiveMesh::Sphere, {0, 1.2f, 0}, {1, 0.3f, 0.3f, 1})->castShadow = true;
    Mesh("Glass", PrimitiveMesh::Cube, {1.5f, 0.8f, -1}, {0.3f, 0.5f, 1, 0.5f});
    SceneObject* burst = scene.CreateObject("Burst");
    burst->transform().setPosition({-1.5f, 1, -1});
    auto* particles = burst->AddComponent<ParticleSystem>();
    particles->count = 20;
    particles->destroyOnFinish = false;
    particles->Play();
    particles->Simulate(0.2f);
    SceneObject* count = scene.CreateObject("Count");
    count->transform().setPosition({0, 2.4f, 0});
    auto* text = count->AddComponent<Text>();
    text->worldSpace = true;
    text->SetText("5");
    Box("Under", canvas, {{20, 20}, {80, 80}})->AddComponent<Image>()->setColor({1, 1, 0, 0.7f});
    SceneObject* dark = Box("Dark", canvas, {{0, 0}, {180, 320}});
    auto* image = dark->AddComponent<Image>();
    dark->SetActive(false);
    Draw();
    const auto plain = frame;

    dark->SetActive(true);
    const Color tint{0.09f, 0.08f, 0.24f, 1};
    const float tintRgb[3] = {tint.r, tint.g, tint.b};
    for (float alpha : {0.6f, 1.0f}) {
        SCOPED_TRACE(alpha);
        image->setColor(tint.WithAlpha(alpha));
        Draw();
        int off = 0, worst = 0;
        for (std::size_t i = 0; i < frame.size(); i += 4)
            for (int k = 0; k < 3; ++k) {
                // A plain blend towards the tint: a red of 200 under alpha 0.6 should become 200 +
                // (22.95 - 200) * 0.6 = 93.77. At alpha 1 the world drops out and only the tint is
                // left.
                float expected = plain[i + k] + (tintRgb[k] * 255 - plain[i + k]) * alpha;
                // Rounded before the test, so a channel 2.4 off still passes and one 2.5 off
                // counts.
                int d = static_cast<int>(std::lround(std::fabs(frame[i + k] - expected)));
                worst = std::max(worst, d);
                off += d > 2;
            }
        EXPECT_EQ(off, 0) << "worst " << worst;
    }
}

}  // namespace
