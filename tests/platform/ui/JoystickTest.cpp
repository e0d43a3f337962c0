/*
 * Presses a joystick at chosen screen points and compares the input it reports with the offset
 * worked out by hand. The table tests pass pointer records straight to the stick's own handlers,
 * so they check the arithmetic alone, while a later test goes through the event system to check
 * that a drag stays with the stick. The cases of a table share one stick and release it at the end
 * of each turn, so a new case has to set the options it depends on.
 */
#include "platform/ui/Joystick.h"

#include <gtest/gtest.h>

#include <cmath>

#include "UiScene.h"

using namespace platform;

namespace {

// A stick in the bottom left of the 540x960 screen: screen pixels 0..200 on both axes, centre
// (100, 100), so a finger 100 pixels from the centre gives a full value.
class Joysticks : public platform::testing::UiScene {
protected:
    // The image gives the event system something to hit at the stick's place; the tests that call
    // the handlers directly don't need it.
    void SetUp() override {
        UiScene::SetUp();
        SceneObject* o = Box("Stick", canvas, {{0, 0}, {400, 400}});
        o->AddComponent<Image>();
        stick = o->AddComponent<Joystick>();
    }
    Joystick* stick = nullptr;
};

TEST_F(Joysticks, InputIsTheOffsetFromTheCentreOverTheReach) {
    // A finger at (300, 300) is (200, 200) from the centre, or (2, 2) over the reach. Held to
    // length 1 this is about 0.707 on both axes.
    const float d = 1 / std::sqrt(2.0f);
    struct Case {
        const char* what;
        Vector2 finger;
        Joystick::AxisOptions axes;
        float handleRange, deadZone;
        Vector2 want;
    };
    // With a handle range of 0.5 the reach is 50 pixels, so 25 pixels give 0.5. The dead zone only
    // cuts: (10, 5) has length 0.11 and gives nothing, while 0.3 passes unscaled. An unused axis
    // is dropped before the length is held to 1, otherwise (0.5, 0.9), of length 1.03, would give
    // less than 0.9.
    for (const Case& c : {
             Case{"centre", {100, 100}, Joystick::AxisOptions::Both, 1, 0, {0, 0}},
             Case{"half right", {150, 100}, Joystick::AxisOptions::Both, 1, 0, {0.5f, 0}},
             Case{"down left", {70, 60}, Joystick::AxisOptions::Both, 1, 0, {-0.3f, -0.4f}},
             Case{"beyond the edge is held to 1", {400, 100}, Joystick::AxisOptions::Both, 1, 0, {1, 0}},
             Case{"diagonal beyond the edge", {300, 300}, Joystick::AxisOptions::Both, 1, 0, {d, d}},
             Case{"half the reach", {125, 100}, Joystick::AxisOptions::Both, 0.5f, 0, {0.5f, 0}},
             Case{"inside the dead zone", {110, 105}, Joystick::AxisOptions::Both, 1, 0.2f, {0, 0}},
             Case{"outside the dead zone", {130, 100}, Joystick::AxisOptions::Both, 1, 0.2f, {0.3f, 0}},
             Case{"horizontal only", {150, 190}, Joystick::AxisOptions::Horizontal, 1, 0, {0.5f, 0}},
             Case{"vertical only", {150, 190}, Joystick::AxisOptions::Vertical, 1, 0, {0, 0.9f}},
         }) {
        SCOPED_TRACE(c.what);
        stick->axisOptions = c.axes;
        stick->handleRange = c.handleRange;
        stick->deadZone = c.deadZone;
        PointerEventData e;
        e.position = c.finger;
        stick->OnPointerDown(e);
        EXPECT_NEAR(stick->Horizontal(), c.want.x, 1e-5f);
        EXPECT_NEAR(stick->Vertical(), c.want.y, 1e-5f);
        stick->OnPointerUp(e);
    }
}

TEST_F(Joysticks, SnappedAxesGiveWholeDirections) {
    stick->snapX = stick->snapY = true;
    struct Case {
        Vector2 finger;
        Vector2 want;
    };
    // A small share on one axis is dropped rather than rounded up: (20, 70) lies 80 left and 30
    // down of the centre and still gives (-1, 0).
    for (Case c : {Case{{150, 110}, {1, 0}}, Case{{150, 150}, {1, 1}}, Case{{105, 40}, {0, -1}},
                   Case{{20, 70}, {-1, 0}}, Case{{60, 140}, {-1, 1}}, Case{{100, 100}, {0, 0}}}) {
        SCOPED_TRACE(::testing::Message() << c.finger);
        PointerEventData e;
        e.position = c.finger;
        stick->OnPointerDown(e);
        EXPECT_EQ(stick->Direction(), c.want);
        stick->OnPointerUp(e);
    }
}

TEST_F(Joysticks, AFingerDrivesItThroughTheEventSystemAndReleasingCentresIt) {
    EventSystem& es = EventSystem::Main();
    es.PointerDown(0, {100, 150});
    EXPECT_FLOAT_EQ(stick->Vertical(), 0.5f);
    es.PointerMove(0, {300, 100});  // dragging off the stick still steers it
    EXPECT_FLOAT_EQ(stick->Horizontal(), 1);
    EXPECT_FLOAT_EQ(stick->Vertical(), 0);
    es.PointerUp(0, {300, 100});
    EXPECT_EQ(stick->Direction(), Vector2(0, 0));
    es.PointerMove(0, {150, 150});  // no finger holds it any more
    EXPECT_EQ(stick->Direction(), Vector2(0, 0));
}

TEST_F(Joysticks, DisablingItDropsTheInput) {
    PointerEventData e;
    e.position = {150, 100};
    stick->OnPointerDown(e);
    // The finger is never released here, so the input has to be cleared by the deactivation
    // itself.
    stick->gameObject().SetActive(false);
    EXPECT_EQ(stick->Direction(), Vector2(0, 0));
}

}  // namespace
