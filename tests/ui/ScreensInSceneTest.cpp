// The authored screens in the real scene: the press-animated buttons, the stars of the win
// screen and the hidden tuning panel that Escape opens.
#include "platform/core/Time.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "tests/integration/GameRun.h"
#include "ui/InGameUI.h"
#include "ui/MirelButton.h"
#include "ui/MirelControlPanel.h"
#include "ui/StarExtraTween.h"
#include "ui/StarTween.h"
#include "ui/TuningPanelToggle.h"

using testing_support::GameRun;

namespace {

// Adds scene lookups to the GameRun fixture. Its Find takes an object name and hides the base's
// Find, so the tests that search the recorded events have to write GameRun::Find in full.
class Screens : public GameRun {
protected:
    platform::SceneObject* Find(const char* name) const { return platform::Scene::Active()->Find(name); }
    // Passes true to look through inactive objects too, because the panel is hidden until it is
    // opened. Returns null when no root holds one.
    Code::MirelControlPanel* Panel() const {
        for (platform::Transform* root : platform::Scene::Active()->roots())
            if (auto* p = root->gameObject().GetComponentInChildren<Code::MirelControlPanel>(true)) return p;
        return nullptr;
    }
};

TEST_F(Screens, EveryScreenButtonIsPressAnimated) {
    ASSERT_TRUE(Boot());
    Frames(1);
    int buttons = 0;
    // The search includes inactive objects, so buttons on screens that are not showing are checked
    // as well.
    for (platform::Transform* root : platform::Scene::Active()->roots())
        for (auto* b : root->gameObject().GetComponentsInChildren<platform::Button>(true)) {
            // The tuning and pause panels work while paused, when press animations stand still.
            if (b->GetComponentInParent<Code::MirelControlPanel>() || b->transform().parent()->gameObject().name == "PausePanel")
                continue;
            EXPECT_NE(dynamic_cast<Mirel::Utils::UI::MirelButton*>(b), nullptr) << b->gameObject().name;
            ++buttons;
        }
    // The exact count matters: had the loop found no buttons, every check inside it would have
    // passed without testing anything.
    EXPECT_EQ(buttons, 6) << "play, next, retry, the sound and haptics switches, pause";
}

TEST_F(Screens, ThePlayButtonStartsPlayAtOnceAndEndsAtFullSize) {
    ASSERT_TRUE(Boot());
    RunUntil(0.3);
    platform::SceneObject* button = Find("PlayButton");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(platform::Application::ClickButton("PlayButton"));
    Frames(1);
    EXPECT_GE(GameRun::Find({{"kind", "event"}, {"name", "StartGame"}}), 0) << "the click is not held back by the press";
    // One frame after the click the event is already recorded while the button is still smaller
    // than full size, so the two overlap.
    EXPECT_LT(button->transform().localScale().x, 1.0f) << "pressed";
    RunUntil(0.8);
    EXPECT_EQ(button->transform().localScale(), platform::Vector3::one());
}

TEST_F(Screens, AWinShowsThreeStarsThatSparkle) {
    ASSERT_TRUE(Boot());
    RunUntil(0.3);
    ASSERT_TRUE(platform::Application::ClickButton("PlayButton"));
    Frames(1);
    platform::Scene::Active()->FindFirstObjectOfType<Code::InGameUI>()->Win();
    // The screen is taken to open 1 s of game time after Win. The checks therefore run 1.58 s
    // after the call, 0.03 s after the last star is up and 0.02 s before the session moves on.
    double openedAt = platform::Time::timeAsDouble() + 1.0;
    // The last star is up 0.55 s after the screen opens; the session presses next at 0.6 s.
    RunUntil(openedAt + 0.58);
    for (const char* name : {"Star1", "Star2", "Star3"}) {
        platform::SceneObject* star = Find(name);
        ASSERT_NE(star, nullptr) << name;
        EXPECT_FLOAT_EQ(star->GetComponent<platform::Image>()->alpha(), 1.0f) << name;
    }
    EXPECT_EQ(Find("Star1")->transform().localScale(), platform::Vector3::one());
    EXPECT_EQ(Find("Star3")->transform().localScale(), platform::Vector3::one());
    auto* middle = Find("Star2")->GetComponent<Code::UIUtils::StarExtraTween>();
    ASSERT_NE(middle, nullptr) << "the middle star twists and squashes";
    // This star may still be in its squash at this moment, so only the lower limit is checked,
    // where the outer two must be at exactly full size.
    EXPECT_GE(Find("Star2")->transform().localScale().x, 1.0f - middle->punchForce);
    for (const char* name : {"Sparkle1", "Sparkle2", "Sparkle3"}) EXPECT_NE(Find(name), nullptr) << name << " switched on";
}

TEST_F(Screens, EscapeOpensTheHiddenTuningPanelPausedAndClosesIt) {
    ASSERT_TRUE(Boot());
    Frames(2);
    Code::MirelControlPanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->gameObject().activeSelf()) << "hidden until asked for";
    ASSERT_TRUE(Code::ToggleTuningPanel());
    EXPECT_EQ(platform::Time::timeScale(), 0.0f);
    // An exact comparison of doubles works below because a time scale of 0 adds nothing to the
    // clock, however many frames run.
    double pausedAt = platform::Time::timeAsDouble();
    Frames(3);
    EXPECT_EQ(platform::Time::timeAsDouble(), pausedAt) << "game time stands still";
    // The expected text is built from the live Sensitivity with the panel's own Label, so the test
    // does not depend on the authored value.
    EXPECT_EQ(panel->sensitivityText->text(), "Senstvty: \n" + Code::MirelControlPanel::Label("", panel->targetTranslate->Sensitivity));
    ASSERT_TRUE(platform::Application::ClickButton("CloseButton")) << "the panel's buttons work while paused";
    EXPECT_FALSE(panel->gameObject().activeSelf());
    EXPECT_EQ(platform::Time::timeScale(), 1.0f);
}

TEST_F(Screens, ResetFromThePausedPanelReloadsTheScene) {
    ASSERT_TRUE(Boot());
    Frames(2);
    ASSERT_TRUE(Code::ToggleTuningPanel());
    // Booting has already recorded a BootGame event. Searching from this index on accepts only one
    // that comes after the reset.
    int before = static_cast<int>(records.size());
    ASSERT_TRUE(platform::Application::ClickButton("ResetButton"));
    Frames(2);
    EXPECT_GE(GameRun::Find({{"kind", "event"}, {"name", "BootGame"}}, before), 0);
    // Looked up afresh, since the reload builds the scene's objects again and an earlier pointer
    // would not belong to them.
    ASSERT_NE(Panel(), nullptr);
    EXPECT_FALSE(Panel()->gameObject().activeSelf()) << "the reloaded panel starts as authored";
    // The time scale is global and this test paused it, so it is set back for whatever runs next.
    platform::Time::setTimeScale(1);
}

}  // namespace
