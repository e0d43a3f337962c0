#pragma once
// A bare scene for level-behaviour tests: fresh clock, tweens and bus phase, the scene made
// active, and helpers for one physics step and one rendered frame.
#include <gtest/gtest.h>

#include "framework/MirelEvents.h"
#include "platform/core/Time.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"

namespace bt_test {

class BehaviourScene : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Time::Reset();
        platform::Tweens::Main().Clear();
        Mirel::MirelEvents::gameState = GameState::Boot;
        Mirel::MirelEvents::endGame = false;
        platform::Scene::SetActive(&scene);
    }
    void TearDown() override {
        scene.Clear();
        platform::Scene::SetActive(nullptr);
        platform::Tweens::Main().Clear();
        platform::Time::Reset();
        Mirel::MirelEvents::gameState = GameState::Boot;
    }

    // One physics step of the fixed delta: FixedUpdate on all, then the world's step if any.
    virtual void Step() {
        platform::Time::BeginFixedStep();
        scene.RunFixedUpdate();
        AfterFixedUpdate();
        platform::Time::EndFixedStep();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) Step();
    }
    // What a step does after the components' FixedUpdate (a physics world's step, in physics tests).
    virtual void AfterFixedUpdate() {}

    // One rendered frame of `dt` seconds without physics steps: Start/Update, tweens, LateUpdate.
    void Frame(float dt) {
        platform::Time::BeginFrame(dt);
        scene.RunStartAndUpdate();
        platform::Tweens::Main().Update(platform::Time::deltaTime(), dt);
        scene.RunLateUpdate();
        scene.FlushDestroyed();
    }

    platform::Scene scene;
};

}  // namespace bt_test
