#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include "platform/scene/Scene.h"

using namespace platform;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scene::SetActive(&scene);
        Camera::SetScreenSize(540, 960);
        eye = scene.CreateObject("Eye");
        cam = eye->AddComponent<Camera>();
    }
    void TearDown() override {
        Camera::SetScreenSize(540, 960);
        Scene::SetActive(nullptr);
    }
    Scene scene;
    SceneObject* eye = nullptr;
    Camera* cam = nullptr;
};

TEST_F(CameraTest, WorldAndViewportPointsRoundTripFromAnyPose) {
    struct Pose {
        Vector3 position, euler;
        float fov;
    } poses[] = {{{0, 0, 0}, {0, 0, 0}, 60}, {{3, 8, -12}, {35, 20, 0}, 50}, {{-4, 2, 7}, {-10, 200, 15}, 75}};
    Vector3 viewports[] = {{0.5f, 0.5f, 10}, {0, 0, 1}, {1, 1, 25}, {0.2f, 0.9f, 3.5f}, {1.3f, -0.2f, 8}};
    for (const Pose& pose : poses)
        for (Vector3 vp : viewports) {
            SCOPED_TRACE(::testing::Message() << pose.position << " " << vp);
            eye->transform().setPosition(pose.position);
            eye->transform().setEulerAngles(pose.euler);
            cam->fieldOfView = pose.fov;
            Vector3 world = cam->ViewportToWorldPoint(vp);
            ExpectNear(cam->WorldToViewportPoint(world), vp, 1e-3f);
            // z is the distance along the camera's forward.
            EXPECT_NEAR(Vector3::Dot(world - pose.position, eye->transform().forward()), vp.z, 1e-3f);
        }
}

TEST_F(CameraTest, TheViewportSpansTheFieldOfViewAndTheAspect) {
    eye->transform().setPosition({0, 1, 0});
    cam->fieldOfView = 90;  // tan(45) = 1: at distance d the view reaches d up and d * aspect across
    cam->setAspect(0.5f);
    ExpectNear(cam->WorldToViewportPoint({0, 1, 4}), {0.5f, 0.5f, 4}, 1e-5f);
    ExpectNear(cam->WorldToViewportPoint({0, 5, 4}), {0.5f, 1, 4}, 1e-5f);   // top edge
    ExpectNear(cam->WorldToViewportPoint({2, 1, 4}), {1, 0.5f, 4}, 1e-5f);   // right edge
    ExpectNear(cam->WorldToViewportPoint({-2, -3, 4}), {0, 0, 4}, 1e-5f);    // bottom left
    EXPECT_LT(cam->WorldToViewportPoint({0, 1, -4}).z, 0);                   // behind
}

TEST_F(CameraTest, AspectFollowsTheScreenUnlessSet) {
    Camera::SetScreenSize(600, 1200);
    EXPECT_FLOAT_EQ(cam->aspect(), 0.5f);
    cam->setAspect(2);
    EXPECT_FLOAT_EQ(cam->aspect(), 2);
    cam->ResetAspect();
    Camera::SetScreenSize(1000, 500);
    EXPECT_FLOAT_EQ(cam->aspect(), 2);
    Camera::SetScreenSize(0, -5);
    EXPECT_EQ(Camera::ScreenSize(), Vector2(1, 1));
}

TEST_F(CameraTest, ScreenPixelsMapToTheViewport) {
    Camera::SetScreenSize(540, 960);
    ExpectNear(cam->ScreenToViewportPoint({270, 240, 7}), {0.5f, 0.25f, 7}, 1e-6f);
    ExpectNear(cam->ViewportToScreenPoint({1, 1, 2}), {540, 960, 2}, 1e-4f);
    eye->transform().setPosition({1, 2, 3});
    Vector3 world{2, 1, 9};
    ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(world)), world, 1e-3f);
}

TEST_F(CameraTest, MainIsTheFirstActiveEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);  // untagged
    SceneObject* off = scene.CreateObject("Off");
    off->tag = "MainCamera";
    auto* disabled = off->AddComponent<Camera>();
    disabled->setEnabled(false);
    SceneObject* hidden = scene.CreateObject("Hidden");
    hidden->tag = "MainCamera";
    hidden->AddComponent<Camera>();
    hidden->SetActive(false);
    SceneObject* first = scene.CreateObject("First");
    first->tag = "MainCamera";
    auto* wanted = first->AddComponent<Camera>();
    SceneObject* second = scene.CreateObject("Second");
    second->tag = "MainCamera";
    second->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), wanted);
    eye->tag = "MainCamera";
    EXPECT_EQ(Camera::main(), cam);  // earlier in the scene
    Scene::SetActive(nullptr);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
