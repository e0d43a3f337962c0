/*
 * Tests the in-play ball counter against a carrier whose ball list is edited directly. The display
 * learns of changes in two ways: it reads the list each frame, and it reacts to the carrier's
 * callback with a short scale punch. Start and end events show and hide its panel, and its Win and
 * Fail methods raise the end themselves.
 */
#include <gtest/gtest.h>

#include "carrier/Transporter.h"
#include "platform/core/Log.h"
#include "tests/framework/GameTestScene.h"
#include "ui/InGameUI.h"

using Code::InGameUI;
using Code::Transporter;
using Mirel::MirelEvents;

namespace {

class InGame : public bt_test::GameTestScene {
protected:
    void SetUp() override {
        GameTestScene::SetUp();
        platform::LogCapture quiet;  // the carrier reports that this scene has no player
        carrier = scene.CreateObject("Transporter")->AddComponent<Transporter>();
        // Only its list and callback matter here: its own start (five pickups) is kept out.
        carrier->setEnabled(false);
        for (int i = 0; i < 3; ++i) AddBall();
    }
    void AddBall() {
        carrier->currenBalls.push_back(scene.CreateObject("Ball", &carrier->transform())->AddComponent<Code::Collectable>());
    }
    // Builds the display on demand, so that a test can first remove the carrier or begin capturing
    // the log. Panel and text are assigned before FinishBuild, as the component may use them in
    // its creation step.
    InGameUI* AddDisplay() {
        panel = MakePanel("InGame");
        text = scene.CreateObject("BallCount")->AddComponent<platform::Text>();
        text->worldSpace = true;
        platform::SceneObject* o = scene.CreateForBuild("InGameUI", nullptr);
        auto* ui = o->AddComponent<InGameUI>();
        ui->inGameUIPanel = panel;
        ui->ballCountText = text;
        scene.FinishBuild(*o);
        return ui;
    }
    // The carrier's count changed by `delta` balls, announced as the carrier does.
    void ChangeCount(int delta) {
        for (; delta > 0; --delta) AddBall();
        // The list must hold at least as many balls as are taken away, since pop_back needs a
        // non-empty list. The fixture starts with three.
        for (; delta < 0; ++delta) carrier->currenBalls.pop_back();
        carrier->onBallCountUpdate();
    }
    Transporter* carrier = nullptr;
    platform::Panel* panel = nullptr;
    platform::Text* text = nullptr;
};

TEST_F(InGame, HidesOnItsFirstFrameShowsForPlayAndHidesAtTheEnd) {
    AddDisplay();
    // Hiding belongs to the first frame and not to creation, unlike the count callback, which is
    // already connected by then.
    EXPECT_TRUE(panel->isShown()) << "as authored until its first frame";
    Frame();
    EXPECT_FALSE(panel->isShown());
    MirelEvents::StartGame(Mirel::DataContainer());
    EXPECT_TRUE(panel->isShown());
    MirelEvents::EndGame(Mirel::DataContainer().Add(Mirel::kStateKey, true));
    EXPECT_FALSE(panel->isShown());
}

TEST_F(InGame, CountFollowsTheCarrierEveryFrame) {
    AddDisplay();
    Frame();
    EXPECT_EQ(text->text(), "3");
    // Changing the list without the callback leaves the per-frame read as the one way the text can
    // reach "2".
    carrier->currenBalls.pop_back();  // no announcement
    Frame();
    EXPECT_EQ(text->text(), "2");
}

// A punch lasts 0.1 s. The second change comes 0.05 s in and must not stack another tween, yet its
// count still has to appear through the per-frame read.
TEST_F(InGame, TwoChangesWithinAPunchGiveOnePunchAndTheFinalCount) {
    AddDisplay();
    Frame();
    ChangeCount(-1);
    EXPECT_EQ(text->text(), "2") << "the punch writes the count at once";
    EXPECT_EQ(platform::Tweens::Main().Count(), 1);
    Frame(0.05f);
    ChangeCount(-1);
    EXPECT_EQ(platform::Tweens::Main().Count(), 1) << "no second punch while one runs";
    // Now 0.07 s into the punch, so the scale is still away from one while the text has caught up.
    Frame(0.02f);
    EXPECT_EQ(text->text(), "1");
    EXPECT_NE(text->transform().localScale(), platform::Vector3::one()) << "punching";

    // The total is now 0.12 s, which ends the punch and restores the scale exactly.
    Frame(0.05f);  // the punch's 0.1 s are over
    EXPECT_EQ(platform::Tweens::Main().Count(), 0);
    EXPECT_EQ(text->transform().localScale(), platform::Vector3::one());
    ChangeCount(+1);
    EXPECT_EQ(platform::Tweens::Main().Count(), 1) << "the next change punches again";
}

TEST_F(InGame, PunchStartsFromTheNormalScale) {
    AddDisplay();
    // A punch that took the current scale as its base would return to 2; ending at one shows that
    // the scale is reset first.
    text->transform().setLocalScale({2, 2, 2});
    // No frame has run yet, so this also needs the display to be listening as soon as it is built.
    ChangeCount(-1);
    Frame(0.1f);
    EXPECT_EQ(text->transform().localScale(), platform::Vector3::one());
}

TEST_F(InGame, MissingCarrierIsReportedOnceAndNeverBreaksTheFrame) {
    scene.Destroy(carrier->gameObject());
    scene.FlushDestroyed();
    platform::LogCapture log;
    InGameUI* ui = AddDisplay();
    // Switching the object off and on repeats its activation, and two frames follow; none of these
    // may log the missing carrier a second time.
    ui->gameObject().SetActive(false);
    ui->gameObject().SetActive(true);
    Frame();
    Frame();
    int errors = 0;
    for (const auto& e : log.entries)
        if (e.level == platform::LogLevel::Error) {
            ++errors;
            EXPECT_NE(e.message.find("no Transporter"), std::string::npos) << e.message;
        }
    EXPECT_EQ(errors, 1);
}

TEST_F(InGame, WinAndFailRaiseTheEnd) {
    InGameUI* ui = AddDisplay();
    ui->Fail();
    EXPECT_EQ(MirelEvents::gameState, GameState::Fail);
    // Booting again moves the state away from Fail, so that the second check sees a fresh end.
    MirelEvents::BootGame(Mirel::UserData{});
    ui->Win();
    EXPECT_EQ(MirelEvents::gameState, GameState::Win);
}

}  // namespace
