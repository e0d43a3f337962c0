/*
 * Tests the camera transition that carries eight framing values from a rig's own numbers to those
 * of a CameraSetting. One table, kValues, pairs each rig getter and setter with its setting field,
 * so the tests loop over it instead of naming values. The fixture builds a scene with a rig, and
 * Frame plays one frame by hand, so every test controls exactly how much time passes. Some tests
 * go through CameraController, others call MultiTargetExtensions directly.
 */
#include "camera/CameraController.h"

#include <gtest/gtest.h>

#include <functional>

#include "camera/CameraSetting.h"
#include "camera/MultiTargetExtensions.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/Scene.h"
#include "platform/services/MultiTargetCamera.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"

using platform::MultiTargetCamera;

namespace {

// One framing value: how to read and write it on the rig and in the setting.
struct RigValue {
    const char* name;
    // Member pointers, so one loop can reach any of the values; Read and Write below apply them to
    // a given rig.
    float (MultiTargetCamera::*get)() const;
    void (MultiTargetCamera::*set)(float);
    float Mirel::SOCodes::CameraSetting::*setting;
};

// The order matters: SetUp numbers the values by it, and the last test pairs its tweens with these
// entries by index.
const RigValue kValues[] = {
    {"Pitch", &MultiTargetCamera::Pitch, &MultiTargetCamera::SetPitch, &Mirel::SOCodes::CameraSetting::pitch},
    {"Yaw", &MultiTargetCamera::Yaw, &MultiTargetCamera::SetYaw, &Mirel::SOCodes::CameraSetting::yaw},
    {"Roll", &MultiTargetCamera::Roll, &MultiTargetCamera::SetRoll, &Mirel::SOCodes::CameraSetting::roll},
    {"PaddingLeft", &MultiTargetCamera::PaddingLeft, &MultiTargetCamera::SetPaddingLeft,
     &Mirel::SOCodes::CameraSetting::paddingLeft},
    {"PaddingRight", &MultiTargetCamera::PaddingRight, &MultiTargetCamera::SetPaddingRight,
     &Mirel::SOCodes::CameraSetting::paddingRight},
    {"PaddingUp", &MultiTargetCamera::PaddingUp, &MultiTargetCamera::SetPaddingUp,
     &Mirel::SOCodes::CameraSetting::paddingUp},
    {"PaddingDown", &MultiTargetCamera::PaddingDown, &MultiTargetCamera::SetPaddingDown,
     &Mirel::SOCodes::CameraSetting::paddingDown},
    {"MoveSmoothTime", &MultiTargetCamera::MoveSmoothTime, &MultiTargetCamera::SetMoveSmoothTime,
     &Mirel::SOCodes::CameraSetting::moveSmoothTime},
};

float Read(const MultiTargetCamera& rig, const RigValue& v) { return (rig.*v.get)(); }
void Write(MultiTargetCamera& rig, const RigValue& v, float value) { (rig.*v.set)(value); }

// A rig whose authored values are 1..8 in table order, and a setting with distinct values
// 10, 20, ... 80 (so a value tweened into the wrong rig slot shows).
class CameraControllers : public ::testing::Test {
protected:
    // Time, the tweens and the active scene are shared by the whole process, so they are reset
    // here and again in TearDown to keep one test's state out of the next.
    void SetUp() override {
        platform::Time::Reset();
        platform::Tweens::Main().Clear();
        platform::Scene::SetActive(&scene);
        rigObject = scene.CreateObject("CameraRig");
        rig = rigObject->AddComponent<MultiTargetCamera>();
        float authored = 1, wanted = 10;
        for (const RigValue& v : kValues) {
            Write(*rig, v, authored++);
            // Pitch thus goes from 1 to 10, yaw from 2 to 20, and so on to the smooth time, from 8
            // to 80.
            setting.*v.setting = wanted;
            wanted += 10;
        }
    }
    void TearDown() override {
        scene.Clear();
        platform::Scene::SetActive(nullptr);
        platform::Tweens::Main().Clear();
        platform::Time::Reset();
    }
    // Tweens update after Start and Update, so a tween begun in this frame already advances by dt.
    // Destroyed objects leave last, once the late updates have run.
    void Frame(float dt) {
        platform::Time::BeginFrame(dt);
        scene.RunStartAndUpdate();
        platform::Tweens::Main().Update(dt);
        scene.RunLateUpdate();
        scene.FlushDestroyed();
    }
    CameraController* AddController() {
        auto* c = rigObject->AddComponent<CameraController>();
        // Setting this after AddComponent is early enough, because the transition starts in the
        // next Frame.
        c->cameraSetting = &setting;
        return c;
    }

    platform::Scene scene;
    platform::SceneObject* rigObject = nullptr;
    MultiTargetCamera* rig = nullptr;
    Mirel::SOCodes::CameraSetting setting;
};

TEST_F(CameraControllers, AllEightValuesMoveTogetherAndArriveAfterOneSecond) {
    AddController();
    Frame(0.5f);  // first frame: the transition starts, and advances by this frame
    // The tweens are eased, so the expected share of the way at 0.5 s comes from the default ease
    // rather than being a plain half.
    const float halfway = platform::Evaluate(platform::kDefaultEase, 0.5f);
    float authored = 1;
    for (const RigValue& v : kValues) {
        SCOPED_TRACE(v.name);
        const float want = authored + (setting.*v.setting - authored) * halfway;
        EXPECT_NEAR(Read(*rig, v), want, 1e-3f);
        ++authored;
    }
    Frame(0.25f);
    // At 0.75 s every value must still be short of its target; each target lies above its start,
    // so "less than" is the right test.
    for (const RigValue& v : kValues) EXPECT_LT(Read(*rig, v), setting.*v.setting) << v.name;
    Frame(0.25f);
    for (const RigValue& v : kValues) EXPECT_FLOAT_EQ(Read(*rig, v), setting.*v.setting) << v.name;
    // Done: later frames leave the values alone.
    rig->SetPitch(-5);
    // A tween still running would overwrite the -5 set by hand.
    Frame(0.5f);
    EXPECT_FLOAT_EQ(rig->Pitch(), -5);
}

TEST_F(CameraControllers, ASettingsDefaultSmoothTimeIsWhatTheRigEndsWith) {
    setting.moveSmoothTime = Mirel::SOCodes::CameraSetting().moveSmoothTime;
    AddController();
    // Ten frames of 0.1 s cover the one-second transition.
    for (int i = 0; i < 10; ++i) Frame(0.1f);
    EXPECT_FLOAT_EQ(rig->MoveSmoothTime(), 0.19f);
}

TEST_F(CameraControllers, FailsOnItsFirstFrameWithoutARigOrASetting) {
    // The fixture's own rig stays in the scene throughout, so the "no rig" pass also shows that a
    // rig on another object does not serve the controller.
    for (bool withRig : {false, true}) {
        SCOPED_TRACE(withRig ? "no setting" : "no rig");
        platform::SceneObject* o = scene.CreateObject("Camera");
        if (withRig) o->AddComponent<MultiTargetCamera>();
        auto* c = o->AddComponent<CameraController>();
        if (!withRig) c->cameraSetting = &setting;
        platform::LogCapture lines;
        Frame(0.1f);
        // Exactly one line may be logged, of any level, and the next check requires it to be an
        // error.
        ASSERT_EQ(lines.entries.size(), 1u);
        EXPECT_EQ(lines.entries[0].level, platform::LogLevel::Error);
        scene.Destroy(*o);
        // This frame flushes the destroyed object, so the second pass starts without the first
        // pass's controller.
        Frame(0.1f);
    }
}

TEST_F(CameraControllers, ARigDestroyedMidwayStopsItsTweensQuietly) {
    platform::Sequence s = MultiTargetExtensions::DoTo(*rig, setting, 1);
    EXPECT_FLOAT_EQ(s.Duration(), 1);
    Frame(0.5f);
    scene.Destroy(*rigObject);
    // The rig is flushed at the end of this frame. Capturing starts afterwards, so the lines
    // checked come from a frame that runs with the rig already gone; the rig pointer must not be
    // used from here on.
    Frame(0.1f);
    platform::LogCapture lines;
    Frame(0.5f);
    EXPECT_TRUE(lines.entries.empty());
    EXPECT_FALSE(s.IsActive());
}

TEST_F(CameraControllers, EachFramingTweenDrivesItsOwnValueOnly) {
    using Do = platform::Tween (*)(MultiTargetCamera&, float, float);
    // Listed in the order of kValues, since index i stands for the same value in both.
    const Do tweens[] = {MultiTargetExtensions::DoPitch,       MultiTargetExtensions::DoYaw,
                         MultiTargetExtensions::DoRoll,        MultiTargetExtensions::DoPaddingLeft,
                         MultiTargetExtensions::DoPaddingRight, MultiTargetExtensions::DoPaddingUp,
                         MultiTargetExtensions::DoPaddingDown, MultiTargetExtensions::DoSmoothTime};
    for (std::size_t i = 0; i < std::size(kValues); ++i) {
        SCOPED_TRACE(kValues[i].name);
        // Zeroing all eight each round clears the 4 left by the previous tween.
        for (const RigValue& v : kValues) Write(*rig, v, 0);
        tweens[i](*rig, 4, 0.2f);
        Frame(0.1f);
        Frame(0.1f);
        // Two frames of 0.1 s finish the 0.2 s tween, so entry i must read 4 and the other seven
        // must still read 0.
        for (std::size_t j = 0; j < std::size(kValues); ++j)
            EXPECT_FLOAT_EQ(Read(*rig, kValues[j]), i == j ? 4.0f : 0.0f) << kValues[j].name;
    }
}

}  // namespace
