/*
 * Checks how UI rectangles come about, from the size of the screen down to nested elements. The
 * canvas scale turns screen pixels into canvas units, a layout turns its parent's rectangle into
 * its own, and the scene tests chain these steps through a tree of objects. The screen size is
 * static state of Canvas, shared by all canvases, so the test that changes it sets it back at its
 * end. The scene tests expect screen rectangles at half their canvas size.
 */
#include <gtest/gtest.h>

#include "UiScene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectLayout.h"

using namespace platform;

namespace {

void ExpectRect(const Rect& r, Rect want) {
    EXPECT_NEAR(r.min.x, want.min.x, 1e-3);
    EXPECT_NEAR(r.min.y, want.min.y, 1e-3);
    EXPECT_NEAR(r.max.x, want.max.x, 1e-3);
    EXPECT_NEAR(r.max.y, want.max.y, 1e-3);
}

TEST(CanvasScale, FitsTheReferenceAndSpansTheScreen) {
    struct Case {
        float w, h, scale, canvasW, canvasH;
    };
    // The scale is the smaller of w / 1080 and h / 1920, so the whole reference area fits, and the
    // canvas is the screen divided by that scale. Landscape: the smaller of 1.78 and 0.5625 is
    // 0.5625, and 1920 / 0.5625 = 3413.33 units of width.
    for (Case c : {Case{540, 960, 0.5f, 1080, 1920},       // the desktop window
                   Case{1080, 1920, 1.0f, 1080, 1920},     // the reference phone
                   Case{1080, 2400, 1.0f, 1080, 2400},     // a taller phone: more height
                   Case{1920, 1080, 0.5625f, 3413.333f, 1920},  // landscape: more width
                   Case{2160, 3840, 2.0f, 1080, 1920}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Canvas::SetScreenSize(static_cast<int>(c.w), static_cast<int>(c.h));
        Canvas canvas;
        EXPECT_FLOAT_EQ(canvas.scaleFactor(), c.scale);
        EXPECT_NEAR(canvas.size().x, c.canvasW, 1e-2);
        EXPECT_NEAR(canvas.size().y, c.canvasH, 1e-2);
        // The far corner of the screen must be the far corner of the canvas, and going back must
        // return the same pixel.
        Vector2 corner = canvas.ScreenToCanvas({c.w, c.h});
        EXPECT_NEAR(corner.x, c.canvasW, 1e-2);
        EXPECT_NEAR(corner.y, c.canvasH, 1e-2);
        EXPECT_NEAR(canvas.CanvasToScreen(corner).x, c.w, 1e-2);
    }
    Canvas::SetScreenSize(1080, 1920);
}

TEST(RectLayoutLocal, AnchorsAreFractionsOfTheParentPlusOffsets) {
    RectLayout l;
    Rect parent{{100, 200}, {1100, 2200}};
    ExpectRect(l.LocalRect(parent), parent);  // a new layout fills its parent

    // Equal anchors in y make the height come from the offsets alone: the middle is 200 + 0.5 *
    // 2000 = 1200, give or take 50. In x the anchors span the parent, and the offsets pull each
    // side in by 20.
    l.anchorMin = {0, 0.5f};
    l.anchorMax = {1, 0.5f};
    l.offsetMin = {20, -50};
    l.offsetMax = {-20, 50};
    ExpectRect(l.LocalRect(parent), Rect{{120, 1150}, {1080, 1250}});  // a strip across the middle

    l.pivot = {0, 1};
    // The anchor is the corner (1100, 2200), so the pivot lands on (800, 2190). As it is the top
    // left, the 200 by 100 box extends right and down from there.
    l.Place({1, 1}, {-300, -10}, {200, 100});  // pivot (top left) 300 left of, 10 below the top right
    ExpectRect(l.LocalRect(parent), Rect{{800, 2090}, {1000, 2190}});
}

using RectLayoutTree = platform::testing::UiScene;

TEST_F(RectLayoutTree, NestedElementsLayOutInCanvasUnitsAndScreenPixels) {
    SceneObject* panel = Box("Panel", canvas, {{0, 960}, {1080, 1920}});  // top half
    SceneObject* child = scene.CreateObject("Child", &panel->transform());
    auto* cl = child->AddComponent<RectLayout>();
    // The right half and the lower half of the panel: x from 540 to 1080, y from 960 to 960 + 0.5
    // * 960 = 1440.
    cl->anchorMin = {0.5f, 0};
    cl->anchorMax = {1, 0.5f};
    ExpectRect(RectLayout::CanvasRectOf(*child), Rect{{540, 960}, {1080, 1440}});
    ExpectRect(RectLayout::ScreenRectOf(*child), Rect{{270, 480}, {540, 720}});
    // An object without a layout fills its parent.
    SceneObject* plain = scene.CreateObject("Plain", &child->transform());
    ExpectRect(RectLayout::CanvasRectOf(*plain), Rect{{540, 960}, {1080, 1440}});
}

TEST_F(RectLayoutTree, LocalScaleShrinksAnElementAndItsChildrenAboutItsPivot) {
    SceneObject* button = Box("Button", canvas, {{100, 100}, {300, 200}});  // pivot at its centre (200, 150)
    // Box takes its rectangle relative to the parent, so the label covers x from 200 to 300 on the
    // canvas before any scaling.
    SceneObject* label = Box("Label", button, {{100, 0}, {200, 100}});      // its right half
    button->transform().setLocalScale({0.5f, 0.5f, 1});
    ExpectRect(RectLayout::CanvasRectOf(*button), Rect{{150, 125}, {250, 175}});
    // The label shrinks about the button's pivot, not its own: its left edge lies on x = 200 and
    // stays there, while the right edge moves from 300 to 250.
    ExpectRect(RectLayout::CanvasRectOf(*label), Rect{{200, 125}, {250, 175}});

    button->GetComponent<RectLayout>()->pivot = {0, 0};
    ExpectRect(RectLayout::CanvasRectOf(*button), Rect{{100, 100}, {200, 150}});
    label->transform().setLocalScale({2, 1, 1});  // label pivot is its centre: grows both ways
    // With the button's pivot at its lower left corner, the label spans x from 150 to 200.
    // Doubling that about its centre, 175, gives 125 to 225.
    ExpectRect(RectLayout::CanvasRectOf(*label), Rect{{125, 100}, {225, 150}});
}

TEST_F(RectLayoutTree, ElementsOutsideACanvasUseADefaultFullScreenCanvas) {
    SceneObject* loose = scene.CreateObject("Loose");
    ExpectRect(RectLayout::CanvasRectOf(*loose), Rect{{0, 0}, {1080, 1920}});
    ExpectRect(RectLayout::ScreenRectOf(*loose), Rect{{0, 0}, {540, 960}});
    // The fallback serves the rectangles alone; asking for the canvas itself still gives null.
    EXPECT_EQ(RectLayout::CanvasOf(*loose), nullptr);
    EXPECT_EQ(RectLayout::CanvasOf(*Box("Inside", canvas, {{0, 0}, {1, 1}})), canvas->GetComponent<Canvas>());
}

}  // namespace
