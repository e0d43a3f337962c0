/*
 * Runs the component's first frame in a small scene, once beside a camera, whose depth mode must
 * go from None to Depth, and once alone, where one error must be logged.
 */
#include "camera/DepthTexture.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"

namespace {

class DepthTextures : public ::testing::Test {
protected:
    void SetUp() override { platform::Scene::SetActive(&scene); }
    void TearDown() override {
        scene.Clear();
        platform::Scene::SetActive(nullptr);
    }
    platform::Scene scene;
};

TEST_F(DepthTextures, SwitchesItsCamerasDepthTextureOnAtTheFirstFrame) {
    platform::SceneObject* o = scene.CreateObject("Main Camera");
    auto* cam = o->AddComponent<platform::Camera>();
    o->AddComponent<DepthTexture>();
    EXPECT_EQ(cam->depthTextureMode, platform::DepthTextureMode::None);  // not before its first frame
    scene.RunStartAndUpdate();
    EXPECT_EQ(cam->depthTextureMode, platform::DepthTextureMode::Depth);
}

TEST_F(DepthTextures, FailsOnItsFirstFrameWithoutACamera) {
    scene.CreateObject("Empty")->AddComponent<DepthTexture>();
    // Capturing starts after the component is added, so the entry counted below comes from the
    // first frame.
    platform::LogCapture lines;
    scene.RunStartAndUpdate();
    ASSERT_EQ(lines.entries.size(), 1u);
    EXPECT_EQ(lines.entries[0].level, platform::LogLevel::Error);
    // Searching back from position 0 can match only there, so the context must begin with the
    // object's name.
    EXPECT_EQ(lines.entries[0].context.rfind("Empty", 0), 0u) << lines.entries[0].context;
}

}  // namespace
