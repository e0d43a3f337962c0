#include "platform/core/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;

namespace {

// The difference of two angles in degrees, the short way round.
float AngleGap(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

// Euler angles read back from a rotation: the same angles (where they are unique) and always
// the same rotation, also close to a pitch of +-90 degrees.
TEST(Quaternion, EulerAnglesReadBackTheAnglesTheRotationWasMadeFrom) {
    struct Case {
        Vector3 euler;
        bool unique;  // false at an exact gimbal lock, where only the rotation is determined
    } cases[] = {
        {{10, 20, 30}, true},       {{-45, 120, -170}, true},   {{89, 30, 20}, true},
        {{89.5f, 30, 20}, true},    {{89.9f, -60, 45}, true},   {{-89.5f, 200, 10}, true},
        {{-89.9f, 15, -75}, true},  {{89.99f, 30, 20}, false},  {{90, 40, 0}, false},
        {{-90, 40, 25}, false},
    };
    const Vector3 axes[] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.euler.x << ", " << c.euler.y << ", " << c.euler.z);
        Quaternion q = Quaternion::Euler(c.euler);
        Vector3 back = q.eulerAngles();
        if (c.unique) {
            EXPECT_LT(AngleGap(back.x, c.euler.x), 0.01f) << back.x;
            EXPECT_LT(AngleGap(back.y, c.euler.y), 0.01f) << back.y;
            EXPECT_LT(AngleGap(back.z, c.euler.z), 0.01f) << back.z;
        }
        Quaternion again = Quaternion::Euler(back);
        for (Vector3 a : axes) {
            Vector3 d = q * a - again * a;
            EXPECT_LT(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z), 2e-4f);
        }
    }
}

TEST(Quaternion, EulerAnglesStayBelow360ForTinyNegativeAngles) {
    for (float tiny : {-1e-4f, -1e-5f, -1e-6f, -1e-7f, -1e-9f}) {
        for (Vector3 e : {Vector3{tiny, 0, 0}, Vector3{0, tiny, 0}, Vector3{0, 0, tiny}, Vector3{tiny, tiny, tiny}}) {
            Vector3 back = Quaternion::Euler(e).eulerAngles();
            for (float v : {back.x, back.y, back.z}) {
                EXPECT_GE(v, 0.0f) << tiny;
                EXPECT_LT(v, 360.0f) << tiny;
            }
        }
    }
}

}  // namespace

TEST(Quaternion, AngleBetweenRotationsHoldsForTinyAndWholeTurns) {
    // A camera's turn in one frame is a fraction of a degree: an arc cosine of the rotations' dot
    // product reads it as nothing.
    struct Case {
        float degrees;
        Vector3 axis;
    };
    const Case cases[] = {{0.01f, Vector3::up()}, {0.3f, Vector3::right()}, {45, {1, 1, 0}}, {179, Vector3::forward()}};
    const Quaternion from = Quaternion::Euler(10, 20, 30);
    for (const Case& c : cases) {
        const Quaternion to = from * Quaternion::AngleAxis(c.degrees, c.axis);
        EXPECT_NEAR(Quaternion::Angle(from, to), c.degrees, c.degrees * 1e-3f) << c.degrees;
        EXPECT_NEAR(Quaternion::Angle(to, from), c.degrees, c.degrees * 1e-3f) << c.degrees;
    }
    // The same rotation written negated is no turn at all.
    const Quaternion minus{-from.x, -from.y, -from.z, -from.w};
    EXPECT_NEAR(Quaternion::Angle(from, minus), 0, 1e-3f);
}
