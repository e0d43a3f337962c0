#pragma once
// Shared by the tween tests: a clean main manager per test and a frame stepper.
#include <gtest/gtest.h>

#include "platform/tween/Tweening.h"

namespace platform::tweentest {

inline constexpr float kFrame = 1.0f / 60.0f;

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { Tweens::Main().Clear(); }
    void TearDown() override { Tweens::Main().Clear(); }

    // Advances the main manager `n` frames of `dt` game seconds.
    static void RunFrames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) Tweens::Main().Update(dt);
    }
    // Frames until `done` holds (checked after each), at most `limit`; -1 if it never does.
    template <class F>
    static int FramesUntil(F done, float dt = kFrame, int limit = 10000) {
        for (int frame = 1; frame <= limit; ++frame) {
            Tweens::Main().Update(dt);
            if (done()) return frame;
        }
        return -1;
    }
};

}  // namespace platform::tweentest
