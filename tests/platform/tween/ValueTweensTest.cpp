// Tweens of values reached through a getter and a setter: colour, alpha, float.
#include "platform/tween/ValueTweens.h"

#include <gtest/gtest.h>

#include "TweenTestSupport.h"

namespace platform {
namespace {

using tweentest::kFrame;

class ValueTweenTest : public tweentest::TweenTest {
protected:
    std::function<Color()> Get() { return [this] { return color; }; }
    std::function<void(Color)> Set() { return [this](Color c) { color = c; }; }
    Object image;
    Color color{0.2f, 0.4f, 0.6f, 0.7f};
};

TEST_F(ValueTweenTest, OpenFadeSnapsToClearThenDarkensToNinetyPercentInAFifthOfASecond) {
    // Both started in the same frame: a fade of duration 0 to alpha 0, then one to 0.9 over 0.2 s.
    Tween snap = FadeTo(image, Get(), Set(), 0.0f, 0.0f);
    Tween darken = FadeTo(image, Get(), Set(), 0.9f, 0.2f);
    EXPECT_EQ(color.a, 0.7f);

    Tweens::Main().Update(kFrame);
    EXPECT_TRUE(snap.IsComplete());
    EXPECT_NEAR(color.a, 0.9f * Evaluate(kDefaultEase, kFrame / 0.2f), 1e-5f) << "rises from 0, not from 0.7";
    float previous = color.a;
    for (int frame = 2; frame <= 12; ++frame) {
        Tweens::Main().Update(kFrame);
        EXPECT_GT(color.a, previous) << "frame " << frame;
        EXPECT_LE(color.a, 0.9f);
        previous = color.a;
    }
    EXPECT_TRUE(darken.IsComplete()) << "0.2 s = 12 frames";
    EXPECT_EQ(color.a, 0.9f);
    EXPECT_EQ(color.r, 0.2f);
    EXPECT_EQ(color.g, 0.4f);
    EXPECT_EQ(color.b, 0.6f);
}

TEST_F(ValueTweenTest, FadeChangesOnlyAlphaAndKeepsColourChangedByOthers) {
    FadeTo(image, Get(), Set(), 0.0f, 1.0f).SetEase(Ease::Linear);
    RunFrames(30);
    color.r = 0.9f;
    RunFrames(30);
    EXPECT_EQ(color, (Color{0.9f, 0.4f, 0.6f, 0.0f}));
}

TEST_F(ValueTweenTest, ColorToBlendsEveryChannelFromTheColourAtItsStart) {
    // The obstacle pieces turn grey.
    ColorTo(image, Get(), Set(), Color{0.5f, 0.5f, 0.5f, 1.0f}, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f);
    RunFrames(15);
    color = Color{1, 0, 0, 0};
    RunFrames(30);  // 0.25 s into the blend
    EXPECT_NEAR(color.r, 0.75f, 1e-3f);
    EXPECT_NEAR(color.g, 0.25f, 1e-3f);
    EXPECT_NEAR(color.a, 0.5f, 1e-3f);
    RunFrames(15);
    EXPECT_EQ(color, (Color{0.5f, 0.5f, 0.5f, 1.0f}));
}

TEST_F(ValueTweenTest, FloatToReadsAndWritesThroughItsAccessorsUntilItsOwnerDies) {
    // A camera rig value: the setter writes into the owner.
    struct Rig : Object {
        float pitch = 10;
    };
    auto rig = std::make_unique<Rig>();
    Rig* r = rig.get();
    FloatTo(*rig, [r] { return r->pitch; }, [r](float v) { r->pitch = v; }, 40.0f, 1.0f).SetEase(Ease::Linear);
    RunFrames(30);
    EXPECT_NEAR(r->pitch, 25.0f, 1e-3f);
    rig.reset();
    RunFrames(30);  // would write through a dead pointer if it went on
    EXPECT_EQ(Tweens::Main().Count(), 0);
}

}  // namespace
}  // namespace platform
