/*
 * Drives the end-of-level screen through the game's events: the fixture wires it by hand, EndGame
 * is raised with a won or lost flag, and the shared tweens are stepped manually to pass the
 * opening delay and the fade. The checks then read the panels, text and background the screen was
 * given. Its two buttons are observed from the other side, by subscribing to the next-level and
 * restart events that they raise.
 */
#include <gtest/gtest.h>

#include "platform/tween/Ease.h"
#include "tests/framework/GameTestScene.h"
#include "ui/EndGameUI.h"

using Code::EndGameUI;
using Mirel::MirelEvents;

namespace {

class EndScreen : public bt_test::GameTestScene {
protected:
    void SetUp() override {
        GameTestScene::SetUp();
        // The stored number counts from zero, so 4 is shown to the player as "LEVEL 5".
        SaveLevelNo(4);
        content = MakePanel("EndGame");
        background = scene.CreateObject("Dark", &content->transform())->AddComponent<platform::Image>();
        // A visible starting alpha makes the snap to transparent testable: a fade that began at
        // 0.6 would be too dark at its halfway check.
        background->setAlpha(0.6f);
        winGroup = MakePanel("Win", &content->transform());
        failGroup = MakePanel("Fail", &content->transform());
        winText = scene.CreateObject("WinText", &winGroup->transform())->AddComponent<platform::Text>();
        winText->SetText("authored");
        retry = scene.CreateObject("Retry", &failGroup->transform())->AddComponent<platform::Button>();
        next = scene.CreateObject("Next", &winGroup->transform())->AddComponent<platform::Button>();
        int stray = 0;
        retry->onClick.AddListener(&stray, [this] { ++strayCalls; });  // left from an earlier wiring

        // The fields must be wired before FinishBuild, which runs the screen's creation step. The
        // first test finds the content hidden and the buttons rewired without a single frame
        // having run.
        platform::SceneObject* o = scene.CreateForBuild("EndGameUI", nullptr);
        screen = o->AddComponent<EndGameUI>();
        screen->darkBackground = background;
        screen->endGameContent = content;
        screen->winGroup = winGroup;
        screen->failGroup = failGroup;
        screen->retryButton = retry;
        screen->nextLevelButton = next;
        screen->levelCompleteText = winText;
        scene.FinishBuild(*o);

        MirelEvents::OnNextLevel.Subscribe(this, [this](const Mirel::DataContainer&) { ++nexts; });
        MirelEvents::OnRestartGame.Subscribe(this, [this](const Mirel::DataContainer&) { ++retries; });
    }
    platform::Panel *content = nullptr, *winGroup = nullptr, *failGroup = nullptr;
    platform::Image* background = nullptr;
    platform::Text* winText = nullptr;
    platform::Button *retry = nullptr, *next = nullptr;
    EndGameUI* screen = nullptr;
    int strayCalls = 0, nexts = 0, retries = 0;
};

TEST_F(EndScreen, IsHiddenWhenCreatedAndEachButtonHasOnlyItsOwnListener) {
    EXPECT_FALSE(content->isShown());
    EXPECT_EQ(retry->onClick.listenerCount(), 1u);
    EXPECT_EQ(next->onClick.listenerCount(), 1u);
    retry->onClick.Invoke();
    next->onClick.Invoke();
    EXPECT_EQ(strayCalls, 0);
    EXPECT_EQ(retries, 1);
    EXPECT_EQ(nexts, 1);
}

// The parameter is the outcome carried by the end event: true for a win, false for a failure.
class EndScreenOpens : public EndScreen, public ::testing::WithParamInterface<bool> {};

TEST_P(EndScreenOpens, OneSecondAfterTheEndWithItsGroupAndTheFade) {
    bool won = GetParam();
    MirelEvents::EndGame(Mirel::DataContainer().Add(Mirel::kStateKey, won));
    platform::Tweens& tweens = platform::Tweens::Main();
    tweens.Update(0.5f);
    // The two steps add up to 0.99 s, just short of the delay; the 0.01 s step below completes the
    // second.
    tweens.Update(0.49f);
    EXPECT_FALSE(content->isShown()) << "not before one second";
    tweens.Update(0.01f);
    ASSERT_TRUE(content->isShown());
    EXPECT_EQ(winGroup->isShown(), won);
    EXPECT_EQ(failGroup->isShown(), !won);
    // A failure leaves the level text as it was, so the authored string must survive.
    EXPECT_EQ(winText->text(), won ? "LEVEL 5\nCOMPLETE" : "authored");

    // The background snaps transparent, then darkens to 0.9 over 0.2 s with the default ease.
    tweens.Update(0.1f);
    // Halfway through the 0.2 s fade the eased progress is applied to the range 0 to 0.9, hence
    // the plain product with no starting alpha in it.
    EXPECT_NEAR(background->alpha(), 0.9f * platform::Evaluate(platform::kDefaultEase, 0.5f), 1e-4f);
    tweens.Update(0.1f);
    EXPECT_FLOAT_EQ(background->alpha(), 0.9f);
    EXPECT_EQ(tweens.Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, EndScreenOpens, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Won" : "Failed"; });

TEST_F(EndScreen, ShowsTheLevelJustWonEvenAfterTheNumberAdvances) {
    MirelEvents::EndGame(Mirel::DataContainer().Add(Mirel::kStateKey, true));
    platform::Tweens::Main().Update(1.0f);
    // The text is written when the screen opens and not read again; a fresh read here would give
    // "LEVEL 6".
    SaveLevelNo(5);
    EXPECT_EQ(winText->text(), "LEVEL 5\nCOMPLETE");
}

TEST_F(EndScreen, DestroyedBeforeOpeningOpensNothing) {
    MirelEvents::EndGame(Mirel::DataContainer().Add(Mirel::kStateKey, true));
    // The flush completes the destruction before time moves on. The content is a separate object,
    // so it outlives the screen and can still be asked whether it was shown.
    scene.Destroy(screen->gameObject());
    scene.FlushDestroyed();
    platform::Tweens::Main().Update(1.5f);
    EXPECT_FALSE(content->isShown());
}

}  // namespace
