/*
 * Checks that the toggler sets the global time scale to 0.25 or back to 1, and that repeating a
 * call does not compound: switching on twice stays at 0.25, not 0.0625.
 */
#include "level_behaviours/SlowmoToggler.h"

#include <gtest/gtest.h>

#include "BehaviourScene.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneObject.h"

namespace {

using Slowmo = bt_test::BehaviourScene;

TEST_F(Slowmo, TogglesTheWholeGamesTimeScale) {
    auto* s = scene.CreateObject("Switch")->AddComponent<Code::Utils::SlowmoToggler>();
    struct Case {
        bool slowmo;
        float scale;
    };
    for (Case c : {Case{true, 0.25f}, Case{true, 0.25f}, Case{false, 1}, Case{false, 1}, Case{true, 0.25f}}) {
        s->Slowmo(c.slowmo);
        EXPECT_FLOAT_EQ(platform::Time::timeScale(), c.scale);
    }
    // Game time (and so every tween and timer) runs at the new scale.
    platform::Time::BeginFrame(0.1f);
    // 0.1 s of real time * 0.25.
    EXPECT_FLOAT_EQ(platform::Time::deltaTime(), 0.025f);
}

}  // namespace
