/*
 * Checks the full-screen fade by stepping the shared tweens by hand and reading the alpha of the
 * image it drives. Blackout and Whiteout both take a fade time followed by a wait.
 */
#include <gtest/gtest.h>

#include "platform/tween/Ease.h"
#include "tests/framework/GameTestScene.h"
#include "ui/GlobalUI.h"

namespace {

class Fade : public bt_test::GameTestScene {
protected:
    void SetUp() override {
        GameTestScene::SetUp();
        image = scene.CreateObject("DarkBg")->AddComponent<platform::Image>();
        fade = scene.CreateObject("GlobalUI")->AddComponent<Code::GlobalUI>();
        fade->darkBg = image;
    }
    platform::Image* image = nullptr;
    Code::GlobalUI* fade = nullptr;
};

TEST_F(Fade, BlackoutWaitsThenFadesFromTheAlphaItFinds) {
    image->setAlpha(0.0f);
    fade->Blackout(0.5f, 0.25f);
    platform::Tweens::Main().Update(0.2f);
    EXPECT_EQ(image->alpha(), 0.0f);
    image->setAlpha(0.5f);  // changed while the fade waits
    // This ends the 0.25 s wait (0.2 + 0.05). The next 0.25 s is half of the 0.5 s fade, which
    // runs from the 0.5 found now and not from the 0 at the call.
    platform::Tweens::Main().Update(0.05f);
    platform::Tweens::Main().Update(0.25f);
    EXPECT_NEAR(image->alpha(), 0.5f + 0.5f * platform::Evaluate(platform::kDefaultEase, 0.5f), 1e-4f);
    platform::Tweens::Main().Update(0.25f);
    EXPECT_FLOAT_EQ(image->alpha(), 1.0f);
}

// The fade may touch alpha alone, so the red, green and blue values must come back unchanged.
TEST_F(Fade, WhiteoutClearsTheScreenAndKeepsTheColour) {
    image->setColor({0.1f, 0.2f, 0.3f, 1.0f});
    fade->Whiteout(0.3f, 0.0f);
    platform::Tweens::Main().Update(0.3f);
    EXPECT_EQ(image->color(), platform::Color(0.1f, 0.2f, 0.3f, 0.0f));
}

}  // namespace
