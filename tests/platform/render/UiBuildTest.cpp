#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/render/Font.h"
#include "platform/render/UiRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

// The UI's quads as built for a 540x960 screen (canvas scale 0.5), without GL.
class UiBuild : public ::testing::Test {
protected:
    void SetUp() override {
        Canvas::SetScreenSize(540, 960);
        canvas = scene.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        ui.SetFont(&font);
    }
    static void SetUpTestSuite() {
        std::string file = Font::FindFontFile();
        if (!file.empty()) font.Load(file);
    }
    void TearDown() override { Canvas::SetScreenSize(1080, 1920); }
    // An element at a rectangle given in canvas units.
    SceneObject* Box(const char* name, SceneObject* parent, Rect r) {
        SceneObject* o = scene.CreateObject(name, &parent->transform());
        auto* l = o->AddComponent<RectLayout>();
        l->anchorMin = l->anchorMax = {0, 0};
        l->offsetMin = r.min;
        l->offsetMax = r.max;
        return o;
    }
    const std::vector<UiVertex>& Build() {
        ui.Build(scene, nullptr, 540, 960);
        return ui.vertices();
    }
    static Rect Extent(const std::vector<UiVertex>& v, std::size_t from, std::size_t to) {
        Rect r{{1e9f, 1e9f}, {-1e9f, -1e9f}};
        for (std::size_t i = from; i < to; ++i) {
            r.min = {std::min(r.min.x, v[i].x), std::min(r.min.y, v[i].y)};
            r.max = {std::max(r.max.x, v[i].x), std::max(r.max.y, v[i].y)};
        }
        return r;
    }
    // Where a glyph quad puts an atlas point on the screen (glyph quads stop short of the atlas
    // rectangle's empty edge, by how much depends on the size they are drawn at).
    static Vector2 AtlasToScreen(const std::vector<UiVertex>& v, std::size_t quad, Vector2 uv) {
        const UiVertex &lo = v[quad * 4], &hi = v[quad * 4 + 2];
        return {lo.x + (uv.x - lo.u) * (hi.x - lo.x) / (hi.u - lo.u), lo.y + (uv.y - lo.v) * (hi.y - lo.y) / (hi.v - lo.v)};
    }
    Scene scene;
    SceneObject* canvas = nullptr;
    static inline Font font;
    UiRenderer ui;
};

TEST_F(UiBuild, ImagesAreRoundedUnlessSquareCircularOrFullScreen) {
    struct Case {
        const char* sprite;
        Rect rect;
        float radius;  // screen pixels
    };
    for (Case c : {Case{"", {{100, 100}, {600, 300}}, 14},           // 28 canvas units
                   Case{"rounded", {{100, 100}, {140, 120}}, 5},     // never more than half the short side
                   Case{"square", {{100, 100}, {600, 300}}, 0},
                   Case{"circle", {{100, 100}, {600, 300}}, 50},
                   Case{"", {{0, 0}, {1080, 1920}}, 0}}) {             // the dark background
        SCOPED_TRACE(std::string(c.sprite) + " " + std::to_string(c.rect.max.x));
        Scene::SetActive(&scene);
        SceneObject* o = Box("Image", canvas, c.rect);
        o->AddComponent<Image>()->sprite = c.sprite;
        const auto& v = Build();
        ASSERT_EQ(v.size(), 4u);
        EXPECT_FLOAT_EQ(v[0].shape[2], c.radius);
        EXPECT_FLOAT_EQ(v[0].shape[0], (c.rect.max.x - c.rect.min.x) * 0.25f);  // half width in pixels
        scene.Destroy(*o);
        scene.FlushDestroyed();
    }
}

TEST_F(UiBuild, ButtonTintMultipliesItsGraphicAndOrderFollowsTheHierarchy) {
    SceneObject* back = Box("Back", canvas, {{0, 0}, {1080, 400}});
    back->AddComponent<Image>()->setColor({0.2f, 0.4f, 0.6f, 1});
    SceneObject* button = Box("Button", canvas, {{100, 100}, {500, 300}});
    button->AddComponent<Image>()->setColor({1, 0.5f, 1, 0.8f});
    auto* b = button->AddComponent<Button>();
    SceneObject* hidden = Box("Hidden", canvas, {{0, 0}, {100, 100}});
    hidden->AddComponent<Image>();
    hidden->SetActive(false);

    const auto& v = Build();
    ASSERT_EQ(v.size(), 8u);
    EXPECT_FLOAT_EQ(v[0].color[0], 0.2f);  // the earlier sibling first, underneath
    EXPECT_FLOAT_EQ(v[4].color[1], 0.5f);

    PointerEventData press;
    b->OnPointerDown(press);
    ASSERT_TRUE(b->isPressed());
    const auto& pressed = Build();
    Color tint = b->tintColor();
    EXPECT_FLOAT_EQ(pressed[4].color[0], tint.r);
    EXPECT_FLOAT_EQ(pressed[4].color[1], 0.5f * tint.g);
    EXPECT_FLOAT_EQ(pressed[4].color[3], 0.8f * tint.a);
    EXPECT_FLOAT_EQ(pressed[0].color[0], 0.2f);  // other graphics keep their colour
}

TEST_F(UiBuild, ScaleAndTurnApplyAboutThePivot) {
    SceneObject* star = Box("Star", canvas, {{400, 800}, {600, 1000}});  // 100x100 px centred at (250, 450)
    star->AddComponent<Image>()->sprite = "square";
    Rect plain = Extent(Build(), 0, 4);
    star->transform().setLocalScale({2, 0.5f, 1});
    Rect scaled = Extent(Build(), 0, 4);
    EXPECT_NEAR(scaled.center().x, plain.center().x, 1e-3f);
    EXPECT_NEAR(scaled.center().y, plain.center().y, 1e-3f);
    EXPECT_NEAR(scaled.size().x, (plain.size().x - 2) * 2 + 2, 1e-2f);  // the 1-pixel edge margin stays one pixel
    EXPECT_NEAR(scaled.size().y, (plain.size().y - 2) * 0.5f + 2, 1e-2f);

    star->transform().setLocalScale({2, 1, 1});
    star->transform().setLocalEulerAngles({0, 0, 90});  // a quarter turn: wide becomes tall
    Rect turned = Extent(Build(), 0, 4);
    EXPECT_NEAR(turned.center().x, plain.center().x, 1e-2f);
    EXPECT_NEAR(turned.size().x, plain.size().x, 1e-2f);
    EXPECT_NEAR(turned.size().y, (plain.size().y - 2) * 2 + 2, 1e-2f);

    star->transform().setLocalScale({0, 0, 1});  // scaled away: nothing to draw
    EXPECT_TRUE(Build().empty());
}

TEST_F(UiBuild, TextsFollowTheirScaleAndWorldTextsNeedAView) {
    if (!font.loaded()) GTEST_SKIP() << "no font installed";
    SceneObject* label = Box("Count", canvas, {{340, 860}, {740, 1060}});
    auto* text = label->AddComponent<Text>();
    text->SetText("12");
    text->setColor({0.1f, 0.1f, 0.1f, 1});  // dark: no halo, one quad per glyph
    const std::vector<UiVertex> plain = Build();
    ASSERT_EQ(plain.size(), 8u);
    // The two glyphs' outer atlas corners, where each layout puts them.
    Vector2 firstUv{plain[0].u, plain[0].v}, lastUv{plain[6].u, plain[6].v};
    auto extent = [&](const std::vector<UiVertex>& v) { return Rect{AtlasToScreen(v, 0, firstUv), AtlasToScreen(v, 1, lastUv)}; };
    Rect before = extent(plain);
    label->transform().setLocalScale({1.25f, 1.25f, 1});  // the count's punch
    Rect punched = extent(Build());
    EXPECT_NEAR(punched.size().x, before.size().x * 1.25f, 0.5f);
    EXPECT_NEAR(punched.center().y, before.center().y, 0.5f);

    text->setColor(Color::white());  // light text gets its halo first, under the glyphs
    const auto& light = Build();
    ASSERT_EQ(light.size(), 16u);
    EXPECT_LT(light[0].color[0], 0.5f);
    EXPECT_FLOAT_EQ(light[8].color[0], 1.0f);

    text->worldSpace = true;
    label->transform().setPosition({0, 0, 5});
    EXPECT_TRUE(Build().empty());  // no camera
    RenderView view = MakeRenderView({0, 0, -5}, Quaternion::identity(), 60, 0.3f, 100, 540, 960);
    text->setColor({0.1f, 0.1f, 0.1f, 1});
    ui.Build(scene, &view, 540, 960);
    ASSERT_EQ(ui.vertices().size(), 8u);
    Rect world = Extent(ui.vertices(), 0, 8);
    EXPECT_NEAR(world.center().x, 270, 3);  // straight ahead: the middle of the screen
    EXPECT_NEAR(world.center().y, 480, 6);
    // fontSize 48 = 0.48 world units at distance 10, on a 960-pixel screen with a 60 degree view.
    float expectedHeight = 0.48f * 1.25f * 960 / (2 * 10 * std::tan(30 * Mathf::Deg2Rad));
    EXPECT_NEAR(world.size().y, expectedHeight * 0.75f, expectedHeight * 0.2f);  // digits fill ~3/4 of the size
}

TEST_F(UiBuild, DrawOrderIsTheScenesOrderWhateverTheOrderOfMaking) {
    // Made in one order, arranged in another: the hierarchy decides, not the order of making.
    SceneObject* late = Box("Late", canvas, {{0, 0}, {100, 100}});
    late->AddComponent<Image>()->setColor({0.3f, 0, 0, 1});
    SceneObject* early = Box("Early", canvas, {{0, 0}, {100, 100}});
    early->AddComponent<Image>()->setColor({0.1f, 0, 0, 1});
    SceneObject* child = Box("Child", early, {{0, 0}, {50, 50}});
    child->AddComponent<Image>()->setColor({0.2f, 0, 0, 1});
    late->transform().SetParent(nullptr);  // now a root after the canvas
    late->transform().SetParent(&canvas->transform());
    SceneObject* otherRoot = scene.CreateObject("Other");
    Box("Inner", otherRoot, {{0, 0}, {10, 10}})->AddComponent<Image>()->setColor({0.4f, 0, 0, 1});
    Scene elsewhere;
    SceneObject* foreign = elsewhere.CreateObject("Foreign");
    foreign->AddComponent<Image>()->setColor({0.9f, 0, 0, 1});

    const auto& v = Build();
    ASSERT_EQ(v.size(), 16u);
    for (std::size_t q = 0; q < 4; ++q) EXPECT_FLOAT_EQ(v[q * 4].color[0], 0.1f * static_cast<float>(q + 1)) << q;

    // A hidden parent hides its children; a destroyed image is gone the same frame.
    early->SetActive(false);
    EXPECT_EQ(Build().size(), 8u);
    scene.Destroy(*otherRoot);
    EXPECT_EQ(Build().size(), 4u);
}

TEST_F(UiBuild, AScreenCoveringSquareImageBecomesTheBackdrop) {
    struct Case {
        const char* what;
        Rect rect;
        const char* sprite;
        float turn, alpha;
        bool taken;
    };
    const Case cases[] = {
        {"the dark background", {{0, 0}, {1080, 1920}}, "", 0, 0.6f, true},
        {"larger than the screen", {{-50, -50}, {1200, 2000}}, "square", 0, 0.6f, true},
        {"opaque", {{0, 0}, {1080, 1920}}, "square", 0, 1, true},
        {"a pixel short", {{0, 0}, {1078, 1920}}, "square", 0, 0.6f, false},
        {"turned", {{-50, -50}, {1200, 2000}}, "square", 10, 0.6f, false},
        {"round ends", {{-50, -50}, {1200, 2000}}, "circle", 0, 0.6f, false},
        {"invisible", {{0, 0}, {1080, 1920}}, "square", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject* under = Box("Under", canvas, {{100, 100}, {300, 300}});
        under->AddComponent<Image>()->setColor({1, 1, 1, 0.5f});
        SceneObject* cover = Box("Cover", canvas, c.rect);
        cover->transform().setLocalEulerAngles({0, 0, c.turn});
        auto* image = cover->AddComponent<Image>();
        image->sprite = c.sprite;
        image->setColor({0.2f, 0.1f, 0.4f, c.alpha});
        SceneObject* over = Box("Over", canvas, {{100, 100}, {300, 300}});
        over->AddComponent<Image>()->setColor({1, 0.5f, 0, 1});

        const std::size_t built = Build().size();
        Color backdrop = ui.TakeBackdrop();
        const auto& v = ui.vertices();
        if (!c.taken) {
            EXPECT_EQ(backdrop.a, 0);
            EXPECT_EQ(v.size(), built);
        } else if (c.alpha < 1) {
            EXPECT_FLOAT_EQ(backdrop.a, c.alpha);
            EXPECT_FLOAT_EQ(backdrop.b, 0.4f);
            ASSERT_EQ(v.size(), 8u);
            // Under it: mixed toward it by its alpha, own alpha kept; over it: untouched.
            EXPECT_FLOAT_EQ(v[0].color[0], 1 + (0.2f - 1) * 0.6f);
            EXPECT_FLOAT_EQ(v[0].color[2], 1 + (0.4f - 1) * 0.6f);
            EXPECT_FLOAT_EQ(v[0].color[3], 0.5f);
            EXPECT_FLOAT_EQ(v[4].color[1], 0.5f);
        } else {
            EXPECT_FLOAT_EQ(backdrop.a, 1);
            ASSERT_EQ(v.size(), 4u);  // nothing under an opaque backdrop shows
            EXPECT_FLOAT_EQ(v[0].color[1], 0.5f);
        }
        EXPECT_EQ(ui.TakeBackdrop().a, 0);  // taken once
        for (SceneObject* o : {under, cover, over}) scene.Destroy(*o);
        scene.FlushDestroyed();
    }
}

}  // namespace
