#pragma once
// A small screen-space UI built in code: a canvas on a 540x960 screen (scale 0.5, so canvas
// units are twice the pixels) and helpers that place boxes by their canvas rectangle.
#include <gtest/gtest.h>

#include "platform/scene/Scene.h"
#include "platform/touch/Touch.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"

namespace platform::testing {

class UiScene : public ::testing::Test {
protected:
    void SetUp() override {
        Canvas::SetScreenSize(540, 960);
        Touch::SetScreenSize(540, 960);
        Touch::Reset();
        EventSystem::Main().Reset();
        Scene::SetActive(&scene);
        canvas = scene.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }
    void TearDown() override {
        EventSystem::Main().Detach();
        EventSystem::Main().Reset();
        Touch::Reset();
        Scene::SetActive(nullptr);
        Canvas::SetScreenSize(1080, 1920);
        Touch::SetScreenSize(1080, 1920);
    }
    // An object laid out at `r` (canvas units) inside its parent's rectangle.
    SceneObject* Box(const char* name, SceneObject* parent, Rect r) {
        SceneObject* o = scene.CreateObject(name, &parent->transform());
        auto* l = o->AddComponent<RectLayout>();
        l->anchorMin = l->anchorMax = {0, 0};
        l->offsetMin = r.min;
        l->offsetMax = r.max;
        return o;
    }
    Image* ImageBox(const char* name, SceneObject* parent, Rect r) { return Box(name, parent, r)->AddComponent<Image>(); }
    template <class B = Button>
    B* ButtonBox(const char* name, SceneObject* parent, Rect r) {
        SceneObject* o = Box(name, parent, r);
        o->AddComponent<Image>();
        return o->AddComponent<B>();
    }

    Scene scene;
    SceneObject* canvas = nullptr;
};

}  // namespace platform::testing
