/*
 * Checks with frames of 0.1 s that a pause holds game time still while real time runs on.
 */
#include <gtest/gtest.h>

#include "platform/core/Time.h"

using platform::Time;

namespace {

TEST(Time, APauseStopsGameTimeWhateverTheScaleAndKeepsTheScale) {
    Time::Reset();
    Time::setTimeScale(0.5f);
    Time::BeginFrame(0.1);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
    Time::setPaused(true);
    for (int i = 0; i < 3; ++i) {
        Time::BeginFrame(0.1);
        EXPECT_EQ(Time::deltaTime(), 0.0f);
        EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f) << "real time goes on";
    }
    // Only the first frame counted: 0.1 s at scale 0.5. Real time has all four frames.
    EXPECT_DOUBLE_EQ(Time::timeAsDouble(), 0.05);
    EXPECT_NEAR(Time::unscaledTime(), 0.4f, 1e-6f);
    // Something setting the scale meanwhile (the tuning panel closing) doesn't end the pause.
    Time::setTimeScale(1);
    Time::BeginFrame(0.1);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    Time::setPaused(false);
    Time::BeginFrame(0.1);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.1f);
    // The clock is static, so a pause left on would reach later tests.
    Time::Reset();
    EXPECT_FALSE(Time::paused());
}

}  // namespace
