// The shipped camera rig template with the shipped framing, on a player walking down the level.
#include <gtest/gtest.h>

#include "camera/CameraSetting.h"
#include "camera/VistarController.h"
#include "framework/MirelEvents.h"
#include "game/register_game_types.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/services/MultiTargetCamera.h"
#include "platform/tween/Tweens.h"
#include "player/Ball.h"
#include "player/PlayerController.h"

using platform::Vector3;

namespace {

class CameraRigTemplate : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameTypes(platform::Registry::Global());
        platform::Resources::SetRoot(BT_ASSETS_DIR);
        platform::Time::Reset();
        platform::Tweens::Main().Clear();
        Mirel::MirelEvents::OnBootGameCompleted.Clear();
        platform::Scene::SetActive(&scene);
        player = scene.CreateObject("Player");
        player->AddComponent<Code::PlayerController>()->setEnabled(false);  // only its place matters here
        rig = platform::Resources::LoadPrefab("prefabs/CameraRig").Instantiate(scene);
    }
    void TearDown() override {
        scene.Clear();
        Mirel::MirelEvents::OnBootGameCompleted.Clear();
        platform::Scene::SetActive(nullptr);
        platform::Tweens::Main().Clear();
        platform::Resources::Clear();
        platform::Time::Reset();
    }
    // 60 frames per second with a physics step on every frame but the third, like 50 steps a second;
    // the player walks 5 units per second along +z.
    void Run(float seconds) {
        for (int frames = static_cast<int>(seconds * 60 + 0.5f); frames > 0; --frames, ++frame) {
            platform::Time::BeginFrame(1 / 60.0f);
            if (frame % 6 != 5) {
                platform::Time::BeginFixedStep();
                player->transform().setPosition(player->transform().position() + Vector3{0, 0, 5 * 0.02f});
                scene.RunFixedUpdate();
                platform::Time::EndFixedStep();
            }
            scene.RunStartAndUpdate();
            platform::Tweens::Main().Update(1 / 60.0f);
            scene.RunLateUpdate();
            scene.FlushDestroyed();
        }
    }

    platform::Scene scene;
    platform::SceneObject* player = nullptr;
    platform::SceneObject* rig = nullptr;
    int frame = 0;
};

TEST_F(CameraRigTemplate, IsTheMainCameraAndFollowsBothTargets) {
    platform::Camera* cam = platform::Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->gameObject().name, "Main Camera");
    auto* multi = cam->GetComponent<platform::MultiTargetCamera>();
    ASSERT_NE(multi, nullptr);
    auto* vistar = rig->GetComponent<Code::VistarController>();
    ASSERT_NE(vistar, nullptr);
    ASSERT_EQ(multi->targets.size(), 2u);
    EXPECT_EQ(multi->targets[0].get(), vistar->target1.get());
    EXPECT_EQ(multi->targets[1].get(), vistar->target2.get());
    // The targets are not carried by the moving camera.
    EXPECT_FALSE(vistar->target1->IsChildOf(&cam->transform()));
    EXPECT_FALSE(vistar->target2->IsChildOf(&cam->transform()));
}

TEST_F(CameraRigTemplate, FramesThePlayerFromBehindAndAboveAfterTheOpeningSecond) {
    platform::LogCapture lines;
    Mirel::MirelEvents::BootGameCompleted(Mirel::DataContainer());
    Run(1.5f);
    EXPECT_TRUE(lines.entries.empty()) << lines.entries[0].message;
    platform::Camera* cam = platform::Camera::main();
    auto* multi = cam->GetComponent<platform::MultiTargetCamera>();
    const auto* setting = platform::Resources::Load<Mirel::SOCodes::CameraSetting>("CameraSetting");
    ASSERT_NE(setting, nullptr);
    EXPECT_FLOAT_EQ(multi->Pitch(), setting->pitch);
    EXPECT_FLOAT_EQ(multi->PaddingUp(), setting->paddingUp);
    EXPECT_FLOAT_EQ(multi->MoveSmoothTime(), setting->moveSmoothTime);

    // A ball hangs behind the walking player; the camera keeps both in view.
    platform::SceneObject* ball = scene.CreateObject("Ball", &player->transform());
    ball->transform().setLocalPosition({0, 1.6f, -1.5f});
    player->GetComponent<Code::PlayerController>()->onSpawnBall.Raise(*ball->AddComponent<Code::Ball>());
    Run(2);
    const Vector3 p = player->transform().position();
    const Vector3 eye = cam->transform().position();
    EXPECT_LT(eye.z, p.z);
    EXPECT_GT(eye.y, p.y + 2);
    EXPECT_LT(p.z - eye.z, 15);  // close enough to see the character well
    EXPECT_LT(cam->transform().forward().y, -0.3f);  // looking down the level
    const Vector3 v = cam->WorldToViewportPoint(p);
    EXPECT_GT(v.z, 0);
    EXPECT_GT(v.x, 0.2f);
    EXPECT_LT(v.x, 0.8f);
    EXPECT_GT(v.y, 0.05f);
    EXPECT_LT(v.y, 0.6f);  // in the lower part, with the road ahead above it
}

}  // namespace
