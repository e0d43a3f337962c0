/*
 * Tests a button that animates its presses and limits how fast it can be clicked. Pointer events
 * go through the event system, and time moves through the shared tweens, which carry both the
 * scale animations and the debounce timer. The base button's own press and release handling is
 * postponed to the end of the matching animation, so isPressed lags behind the finger. The tests
 * step time finely and check the state just before and at those ends.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/scene/Registry.h"
#include "platform/tween/Tweens.h"
#include "tests/platform/ui/UiScene.h"
#include "ui/MirelButton.h"
#include "ui/register_screen_types.h"

using Mirel::Utils::UI::MirelButton;

namespace {

class PressButton : public platform::testing::UiScene {
protected:
    void SetUp() override {
        UiScene::SetUp();
        // The tweens are shared by the whole process, so a timer left by an earlier test would
        // disturb the counts here.
        platform::Tweens::Main().Clear();
        button = ButtonBox<MirelButton>("Play", canvas, {{100, 100}, {500, 300}});
        button->onClick.AddListener(this, [this] { ++clicks; });
    }
    void TearDown() override {
        platform::Tweens::Main().Clear();
        UiScene::TearDown();
    }
    // Advances the tweens in small steps, as frames would.
    void Run(float seconds, float step = 0.01f) {
        // The slack absorbs rounding in the running sum: without it, Run(0.2f) could take a 21st
        // step of 0.01 s when t lands just below 0.2.
        for (float t = 0; t < seconds - 1e-4f; t += step) platform::Tweens::Main().Update(step);
    }
    float Scale() const { return button->transform().localScale().x; }
    // The button's centre in screen pixels (the canvas is at scale 0.5).
    platform::Vector2 Centre() const { return {150, 100}; }

    MirelButton* button = nullptr;
    int clicks = 0;
};

// The gap is the time between two clicks, and clicks is the total that should get through.
struct DebounceCase {
    float gap;
    int clicks;
};

class ClickDebounce : public PressButton, public ::testing::WithParamInterface<DebounceCase> {};

TEST_P(ClickDebounce, ASecondClickWithinThreeTenthsIsIgnored) {
    platform::EventSystem::Main().Click(*button);
    Run(GetParam().gap);
    platform::EventSystem::Main().Click(*button);
    EXPECT_EQ(clicks, GetParam().clicks);
}

// The gaps stay 0.02 s away from the 0.3 s limit on both sides, so the result does not hang on
// float rounding.
INSTANTIATE_TEST_SUITE_P(Gaps, ClickDebounce,
                         ::testing::Values(DebounceCase{0.0f, 1}, DebounceCase{0.1f, 1}, DebounceCase{0.28f, 1},
                                           DebounceCase{0.32f, 2}, DebounceCase{0.4f, 2}));

// The clicks come at 0, 0.2, 0.32 and 0.42 s. The first and third count; the fourth is only 0.1 s
// after the third. If the ignored click at 0.2 restarted the wait, the one at 0.32 would be lost
// as well.
TEST_F(PressButton, TheDebounceRestartsWithEveryAcceptedClickOnly) {
    platform::EventSystem::Main().Click(*button);
    Run(0.2f);
    platform::EventSystem::Main().Click(*button);  // ignored: does not extend the wait
    Run(0.12f);
    platform::EventSystem::Main().Click(*button);
    Run(0.1f);
    platform::EventSystem::Main().Click(*button);
    EXPECT_EQ(clicks, 2);
}

TEST_F(PressButton, APausedGameHoldsTheDebounce) {
    platform::EventSystem::Main().Click(*button);
    // The first argument is scaled time and the second is real time. The debounce follows the
    // scaled one, so it has not moved.
    platform::Tweens::Main().Update(0.0f, 1.0f);  // a second of real time at time scale 0
    platform::EventSystem::Main().Click(*button);
    EXPECT_EQ(clicks, 1);
}

TEST_F(PressButton, APressShrinksToNineTenthsInTwoTenthsThenTheBaseTakesThePress) {
    platform::EventSystem::Main().PointerDown(0, Centre());
    Run(0.1f);
    EXPECT_LT(Scale(), 1.0f);
    EXPECT_GT(Scale(), 0.9f);
    EXPECT_FALSE(button->isPressed()) << "the base handles the press when the shrink ends";
    Run(0.1f);
    EXPECT_FLOAT_EQ(Scale(), 0.9f);
    EXPECT_TRUE(button->isPressed());
}

TEST_F(PressButton, AReleaseOvershootsAboveOneAndSettlesAtOneAfterTwoTenths) {
    platform::EventSystem::Main().PointerDown(0, Centre());
    Run(0.2f);
    platform::EventSystem::Main().PointerUp(0, Centre());
    float highest = 0;
    // Nineteen steps reach 0.19 s, one short of the end. The peak has to be collected on the way,
    // because the spring is back at one when it finishes.
    for (int i = 0; i < 19; ++i) {
        Run(0.01f);
        highest = std::max(highest, Scale());
    }
    EXPECT_GT(highest, 1.02f) << "out-back with overshoot 4 passes 1 clearly";
    EXPECT_TRUE(button->isPressed()) << "the base handles the release when the spring ends";
    Run(0.01f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(platform::Tweens::Main().Count(), 1) << "only the debounce timer is left";
}

// The press animation runs from 0 to 0.2 s and the release from 0.05 to 0.25 s, so they overlap.
// At 0.2 s the base has the press but not yet the release, which keeps the two in order.
TEST_F(PressButton, AQuickReleaseStillEndsAtOneWithTheBasePressBeforeItsRelease) {
    platform::EventSystem::Main().PointerDown(0, Centre());
    Run(0.05f);
    platform::EventSystem::Main().PointerUp(0, Centre());
    Run(0.15f);
    EXPECT_TRUE(button->isPressed()) << "the press tween ended first";
    Run(0.05f);
    EXPECT_FALSE(button->isPressed());
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(PressButton, ShowsNoColourStatesWhateverTransitionWasAuthored) {
    platform::SceneObject* o = scene.CreateForBuild("Authored", &canvas->transform());
    o->AddComponent<platform::Image>();
    auto* authored = o->AddComponent<MirelButton>();
    authored->transition = platform::Selectable::Transition::ColorTint;
    // Pure red would show up at once in the tint if the authored transition were still in force.
    authored->pressedColor = platform::Color{1, 0, 0, 1};
    scene.FinishBuild(*o);
    EXPECT_EQ(authored->transition, platform::Selectable::Transition::None);
    EXPECT_TRUE(authored->targetGraphic) << "the base's creation step still ran";
    // The handler is called directly, as this button is built outside the helper and its place on
    // the canvas does not matter here.
    platform::PointerEventData data;
    authored->OnPointerDown(data);
    Run(0.2f);
    ASSERT_TRUE(authored->isPressed());
    EXPECT_EQ(authored->tintColor(), platform::Color::white());
    authored->interactable = false;
    EXPECT_EQ(authored->tintColor(), platform::Color::white());
}

TEST_F(PressButton, AReleaseOnADestroyedButtonIsSkipped) {
    platform::PointerEventData data;
    // Without a flush the object is marked destroyed but can still be called, as when an event
    // arrives later in the same frame. The release must then start no tween.
    scene.Destroy(button->gameObject());
    button->OnPointerUp(data);
    EXPECT_EQ(platform::Tweens::Main().Count(), 0);
}

TEST_F(PressButton, DataFilesSeeTheBaseButtonsFields) {
    platform::Registry& registry = platform::Registry::Global();
    // The registry is global and another test may have filled it already; MainMenuUI serves as the
    // sign that the screen types are registered.
    if (!registry.Find("MainMenuUI")) RegisterScreenTypes(registry);
    const platform::TypeInfo* info = registry.Find("MirelButton");
    ASSERT_NE(info, nullptr);
    for (const char* field : {"onClick", "interactable", "transition", "targetGraphic"})
        EXPECT_NE(info->FindField(field), nullptr) << field;
}

}  // namespace
