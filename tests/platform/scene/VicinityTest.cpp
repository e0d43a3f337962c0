// Play's view: what a camera can show, grown by how far it may move and turn before play is set
// again, and the sphere round the play area. A point the camera can show after such a move or
// turn is never far; one it cannot show, out of the sphere, is.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Mathf.h"
#include "platform/scene/Vicinity.h"

using namespace platform;

namespace {

// A camera at the origin looking along +z, 60 degrees tall on a portrait screen, seeing 100
// units; the play area 10 units ahead of it.
Vicinity::View Camera(Quaternion rotation = Quaternion::identity()) {
    Vicinity::View v;
    v.rotation = rotation;
    v.tanUp = std::tan(30 * Mathf::Deg2Rad);
    v.tanSide = v.tanUp * (9.0f / 16.0f);
    v.far = 100;
    return v;
}
constexpr Vector3 kPlay{0, 0, 10};
constexpr float kTouch = 8;

struct Case {
    const char* name;
    Vector3 at;
    float extent;
    float move, turn;  // the allowance play is set with
    bool far;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ViewReach : public ::testing::TestWithParam<Case> {
protected:
    void TearDown() override { Vicinity::Clear(); }
};

TEST_P(ViewReach, FarExactlyWhenNeitherShownNorTouchedSoon) {
    const Case& c = GetParam();
    Vicinity::Set(kPlay, kTouch, Camera(), c.move, c.turn);
    EXPECT_EQ(Vicinity::OutOfReach(c.at, c.extent), c.far);
    EXPECT_EQ(Vicinity::IsFar(c.at, c.extent), c.far) << "no live spots: the same answer";
    float lo = 0, hi = 0;
    ASSERT_TRUE(Vicinity::Span(lo, hi));
    if (!c.far) {
        EXPECT_LE(lo, c.at.z + c.extent) << "what is near lies across the stretch a wake check looks at";
        EXPECT_GE(hi, c.at.z - c.extent);
    }
}

// The view's top edge at 60 units ahead is 34.6 up; its side edge there 19.5 across.
INSTANTIATE_TEST_SUITE_P(
    Cases, ViewReach,
    ::testing::Values(Case{"AheadInView", {0, 0, 60}, 0, 0, 0, false},
                      Case{"AtTheFarPlaneEdge", {0, 0, 99.5f}, 0, 0, 0, false},
                      Case{"BeyondTheFarPlane", {0, 0, 120}, 0, 0, 0, true},
                      Case{"BeyondTheFarPlaneByLessThanItsSize", {0, 0, 103}, 4, 0, 0, false},
                      Case{"BeyondTheFarPlaneWithinTheMove", {0, 0, 103}, 0, 4, 0, false},
                      Case{"BehindTheEye", {0, 0, -40}, 0, 0, 0, true},
                      Case{"BehindTheEyeButTouchingPlay", {0, 0, -2}, 5, 0, 0, false},
                      Case{"BelowTheViewInTouch", {0, -4, 4}, 0, 0, 0, false},
                      Case{"AboveTheView", {0, 45, 60}, 0, 0, 0, true},
                      Case{"BesideTheView", {30, 0, 60}, 0, 0, 0, true},
                      Case{"BesideTheViewWithinOneTurn", {30, 0, 60}, 0, 0, 0.25f, false},
                      Case{"BesideTheViewBeyondASmallTurn", {30, 0, 60}, 0, 0, 0.02f, true},
                      Case{"BesideTheViewByLessThanItsSize", {25, 0, 60}, 6, 0, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Whatever the camera does within the allowance, what it then shows was near already: points
// on the edges of views turned and moved up to the allowance, in every direction.
TEST(ViewReach, WhatATurnedAndMovedCameraShowsWasNearBefore) {
    constexpr float kMove = 1.5f, kTurn = 0.05f;
    Vicinity::Set({0, 0, -1000}, 1, Camera(), kMove, kTurn);  // the sphere far away: only the view counts
    const float degrees = kTurn * Mathf::Rad2Deg;
    const Vector3 moves[] = {{0, 0, 0}, {kMove, 0, 0}, {0, -kMove, 0}, {0, 0, kMove}, {-kMove, 0, 0}};
    const Quaternion turns[] = {Quaternion::identity(), Quaternion::Euler(degrees, 0, 0), Quaternion::Euler(-degrees, 0, 0),
                                Quaternion::Euler(0, degrees, 0), Quaternion::Euler(0, -degrees, 0),
                                Quaternion::Euler(0, 0, degrees), Quaternion::Euler(degrees * 0.7f, degrees * 0.7f, 0)};
    const Vicinity::View v = Camera();
    int looked = 0;
    for (const Vector3& move : moves)
        for (const Quaternion& turn : turns)
            for (float depth : {1.0f, 50.0f, 100.0f})
                for (float sx : {-1.0f, 0.0f, 1.0f})
                    for (float sy : {-1.0f, 0.0f, 1.0f}) {
                        const Vector3 local{sx * v.tanSide * depth, sy * v.tanUp * depth, depth};
                        const Vector3 shown = move + turn * local;
                        EXPECT_FALSE(Vicinity::IsFar(shown)) << "at " << shown;
                        ++looked;
                    }
    EXPECT_EQ(looked, 5 * 7 * 27);
    Vicinity::Clear();
}

}  // namespace
