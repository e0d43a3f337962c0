#include "level_behaviours/RotateBymotion.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "BehaviourScene.h"
#include "platform/core/Quaternion.h"
#include "platform/scene/SceneObject.h"

using platform::Quaternion;
using platform::Vector3;

namespace {

class RotateBymotions : public bt_test::BehaviourScene {
protected:
    Code::Utils::RotateBymotion* Make(Vector3 position, Quaternion rotation = Quaternion::identity()) {
        object = scene.CreateObject("Arrow");
        object->transform().setPosition(position);
        object->transform().setRotation(rotation);
        return object->AddComponent<Code::Utils::RotateBymotion>();
    }
    float AngleTo(Quaternion q) const { return Quaternion::Angle(object->transform().rotation(), q); }
    platform::SceneObject* object = nullptr;
};

TEST_F(RotateBymotions, TurnsTowardTheMotionByAtMostItsSpeedPerStep) {
    Make({0, 0, 0});  // facing +z; the tracker starts at the origin, where the object is
    const Quaternion facingX = Quaternion::LookRotation({1, 0, 0});
    for (int i = 1; i <= 120; ++i) {
        object->transform().setPosition({0.1f * i, 0, 0});  // moving along +x
        Step();
        const float turned = std::min(0.9f * i, 90.0f);  // 45 degrees per second, 0.02 s per step
        ASSERT_NEAR(AngleTo(Quaternion::identity()), turned, 0.1f) << "step " << i;
    }
    EXPECT_NEAR(AngleTo(facingX), 0, 0.1f);
}

TEST_F(RotateBymotions, KeepsItsRotationWhileStandingStill) {
    const Quaternion start = Quaternion::Euler(0, 30, 0);
    Make({0, 0, 0}, start);
    Steps(50);
    EXPECT_EQ(object->transform().rotation(), start);
}

TEST_F(RotateBymotions, TheFirstStepMeasuresFromTheWorldOrigin) {
    // Placed away from the origin and never moved: the first measurement sees a jump from the
    // origin and turns once, by at most one step's worth; after that it keeps that rotation.
    Make({5, 0, 0});
    auto* r = object->GetComponent<Code::Utils::RotateBymotion>();
    r->rotateSpeed = 90;
    Step();
    const Quaternion afterFirst = object->transform().rotation();
    EXPECT_NEAR(Quaternion::Angle(afterFirst, Quaternion::identity()), 1.8f, 0.1f);
    Steps(20);
    EXPECT_EQ(object->transform().rotation(), afterFirst);
}

TEST_F(RotateBymotions, RenderedFramesDoNotTurnIt) {
    Make({0, 0, 0});
    object->transform().setPosition({1, 0, 0});
    Frame(0.1f);
    EXPECT_EQ(object->transform().rotation(), Quaternion::identity());
}

}  // namespace
