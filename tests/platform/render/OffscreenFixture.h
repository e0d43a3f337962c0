#pragma once
// An offscreen GL ES window (SDL's offscreen driver through EGL) with a renderer, shared by the
// tests of one suite, and a scene with a main camera at (0, 0, -6) looking along +z. Tests skip
// when no GL context can be made here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/app/Screenshot.h"
#include "platform/app/Window.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"

namespace platform::testing {

struct Rgb {
    int r, g, b;
    int sum() const { return r + g + b; }
};

class OffscreenRender : public ::testing::Test {
protected:
    static constexpr int kWidth = 180, kHeight = 320;

    static void SetUpTestSuite() {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        window_ = new Window;
        if (!window_->Open(kWidth, kHeight, true)) {
            delete window_;
            window_ = nullptr;
            return;
        }
        renderer_ = new Renderer;
        if (!renderer_->Init()) {
            delete renderer_;
            renderer_ = nullptr;
        }
    }
    static void TearDownTestSuite() {
        delete renderer_;
        renderer_ = nullptr;
        delete window_;
        window_ = nullptr;
    }

    void SetUp() override {
        if (!window_ || !renderer_) GTEST_SKIP() << "no GL ES 3.0 context can be made here";
        Canvas::SetScreenSize(kWidth, kHeight);
        Camera::SetScreenSize(kWidth, kHeight);
        Scene::SetActive(&scene);
        SceneObject* cameraObject = scene.CreateObject("Main Camera");
        cameraObject->tag = "MainCamera";
        cameraObject->transform().setPosition({0, 0, -6});
        camera = cameraObject->AddComponent<Camera>();
    }
    void TearDown() override {
        Scene::SetActive(nullptr);
        Canvas::SetScreenSize(1080, 1920);
    }

    MeshRenderer* Mesh(const char* name, PrimitiveMesh kind, Vector3 position, Color color, Vector3 scale = Vector3::one()) {
        SceneObject* o = scene.CreateObject(name);
        o->transform().setPosition(position);
        o->transform().setLocalScale(scale);
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = kind;
        r->color = color;
        return r;
    }

    // Renders the scene and reads the frame back (rows from the top).
    void Draw() {
        renderer_->Render(scene, Camera::main());
        frame = ReadFramePixels(kWidth, kHeight);
        ASSERT_EQ(frame.size(), static_cast<std::size_t>(kWidth * kHeight * 4));
    }
    // The pixel at screen coordinates (origin bottom left, like fingers and the camera).
    Rgb At(int x, int y) const {
        EXPECT_TRUE(x >= 0 && x < kWidth && y >= 0 && y < kHeight) << "off screen: " << x << ", " << y;
        x = std::clamp(x, 0, kWidth - 1);
        y = std::clamp(y, 0, kHeight - 1);
        std::size_t i = (static_cast<std::size_t>(kHeight - 1 - y) * kWidth + x) * 4;
        return {frame[i], frame[i + 1], frame[i + 2]};
    }
    Rgb AtWorld(Vector3 p) const {
        Vector3 s = camera->WorldToScreenPoint(p);
        return At(static_cast<int>(s.x), static_cast<int>(s.y));
    }

    static Window* window_;
    static Renderer* renderer_;
    Scene scene;
    Camera* camera = nullptr;
    std::vector<unsigned char> frame;
};

inline Window* OffscreenRender::window_ = nullptr;
inline Renderer* OffscreenRender::renderer_ = nullptr;

}  // namespace platform::testing
