/*
 * Drives touches through whole frames and reads back what InputHandler leaves in the UserInput
 * asset. The fixture gives the handler the same asset object that GameData refers to, so test and
 * handler share it. Each press, move or release comes before Frame(), which updates Touch first
 * and the scene after it, and the fields are checked once that frame is over.
 */
#include <gtest/gtest.h>

#include "framework/InputHandler.h"
#include "tests/framework/GameTestScene.h"

using Mirel::InputHandler;

namespace {

class Input : public bt_test::GameTestScene {
protected:
    void SetUp() override {
        // The base SetUp must run first: it writes the assets that Data() loads and clears the
        // touch events.
        GameTestScene::SetUp();
        input = Data().userInput.get();
        handler = scene.CreateObject("Input")->AddComponent<InputHandler>();
        handler->input = input;
    }
    Mirel::SOCodes::UserInput* input = nullptr;
    InputHandler* handler = nullptr;
};

TEST_F(Input, FingerDownIsTrueOnlyInTheFrameItCameDown) {
    platform::Touch::Press(0, {250, 500});
    Frame();
    EXPECT_TRUE(input->fingerDown);
    EXPECT_EQ(input->fingerScreenPoint, platform::Vector2(250, 500));
    EXPECT_EQ(input->fingerViewPortPoint, platform::Vector2(0.25f, 0.25f));

    platform::Touch::Move(0, {350, 700});
    Frame();
    EXPECT_FALSE(input->fingerDown);
    EXPECT_EQ(input->fingerViewPortPoint, platform::Vector2(0.35f, 0.35f));
    // 1000x2000 screen: scale 1000 / 1080, so 100 pixels read as 108.
    EXPECT_NEAR(input->screenDelta.x, 108.0f, 1e-3f);
    EXPECT_NEAR(input->screenDelta.y, 216.0f, 1e-3f);

    // A frame with the finger held still has to zero the delta, not repeat the last move.
    Frame();
    EXPECT_FALSE(input->fingerDown);
    EXPECT_EQ(input->screenDelta, platform::Vector2(0, 0));

    platform::Touch::Release(0);
    Frame();
    EXPECT_FALSE(input->fingerDown);
    EXPECT_EQ(input->fingerViewPortPoint, platform::Vector2(0.35f, 0.35f)) << "the lift keeps the last position";
}

TEST_F(Input, BootResetsTheTouchState) {
    platform::Touch::Press(0, {500, 1000});
    Frame();
    Mirel::MirelEvents::BootGame(Mirel::UserData{});
    EXPECT_FALSE(input->fingerDown);
    EXPECT_EQ(input->fingerScreenPoint, platform::Vector2(0, 0));
    EXPECT_EQ(input->fingerViewPortPoint, platform::Vector2(0, 0));
    EXPECT_EQ(input->screenDelta, platform::Vector2(0, 0));
}

// The asset holds a single point, so of two fingers in one frame the later one overwrites the
// earlier.
TEST_F(Input, TwoFingersLeaveTheValuesOfTheLastHandled) {
    platform::Touch::Press(0, {100, 100});
    platform::Touch::Press(1, {900, 1900});
    Frame();
    EXPECT_EQ(input->fingerScreenPoint, platform::Vector2(900, 1900));
}

TEST_F(Input, StopsListeningWhenInactive) {
    handler->gameObject().SetActive(false);
    platform::Touch::Press(0, {500, 1000});
    Frame();
    Mirel::MirelEvents::BootGame(Mirel::UserData{});
    EXPECT_FALSE(input->fingerDown);
    EXPECT_EQ(input->fingerScreenPoint, platform::Vector2(0, 0));
    // SetUp cleared this event before adding the handler, so zero means that deactivation removed
    // its subscription.
    EXPECT_EQ(platform::Touch::OnFingerUpdate.Count(), 0u);
}

}  // namespace
