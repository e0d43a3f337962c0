// Pause in play: losing the window (or the pause button) stops the level where it is, the pause
// panel offers resume, retry and the tuning panel, and nothing of the level is lost.
#include "PlayRun.h"
#include "platform/app/AppEvents.h"
#include "platform/ui/Panel.h"
#include "ui/PauseMenu.h"

using testing_support::Ground;
using testing_support::Piece;
using testing_support::PlayRun;
using json = nlohmann::json;

namespace {

class Pausing : public PlayRun {
protected:
    void TearDown() override {
        platform::Time::setPaused(false);
        PlayRun::TearDown();
    }
    bool Shown(const char* object) const {
        platform::SceneObject* o = platform::Scene::Active()->Find(object);
        return o && o->activeInHierarchy();
    }
    int Levels() const { return Count({{"kind", "level"}}); }
};

TEST_F(Pausing, LosingTheWindowStopsTheLevelUntilResume) {
    UseLevel(json::array({Ground(200), Piece("prefabs/Obstacle", "Obstacle", 40)}));
    BootAndPlay();
    RunFor(0.5);
    EXPECT_TRUE(Shown("PauseButton"));
    const float z = PlayerZ();
    const int carried = Carried();
    const double t = platform::Time::timeAsDouble();

    platform::AppEvents::OnFocusLost.Raise();  // what the window raises on focus lost or minimise
    Frames(60);
    EXPECT_TRUE(platform::Time::paused());
    EXPECT_TRUE(Shown("PausePanel"));
    EXPECT_FALSE(Shown("PauseButton"));
    EXPECT_GE(Find({{"kind", "ui"}, {"object", "PausePanel"}, {"active", true}}), 0) << "the trace tells";
    EXPECT_FLOAT_EQ(PlayerZ(), z) << "the character stands still";
    EXPECT_DOUBLE_EQ(platform::Time::timeAsDouble(), t) << "game time stopped";
    // A thumb on the paused screen (below the panel's buttons) neither charges nor throws.
    platform::Vector2 screen = platform::Touch::ScreenSize();
    platform::Touch::Press(0, {0.5f * screen.x, 0.1f * screen.y});
    Frames(5);
    platform::Touch::Release(0);
    Frames(5);
    EXPECT_TRUE(Shown("PausePanel"));
    EXPECT_EQ(Carried(), carried);

    platform::AppEvents::OnFocusGained.Raise();
    Frames(5);
    EXPECT_TRUE(platform::Time::paused()) << "coming back shows the panel; the player resumes";
    ASSERT_TRUE(platform::Application::ClickButton("ResumeButton"));
    RunFor(1.0);
    EXPECT_FALSE(platform::Time::paused());
    EXPECT_GT(PlayerZ(), z + 4) << "walks on";
    EXPECT_EQ(Carried(), carried);
    EXPECT_EQ(Levels(), 1) << "the same level, never reloaded";
    EXPECT_EQ(EndIndex(), -1);
}

TEST_F(Pausing, OnlyALevelInPlayPauses) {
    UseLevel(json::array({Ground(200)}));
    ASSERT_TRUE(Boot());
    RunUntil(0.5);
    platform::AppEvents::OnFocusLost.Raise();  // on the menu: nothing runs that could be lost
    Frames(2);
    EXPECT_FALSE(platform::Time::paused());
    EXPECT_FALSE(Shown("PausePanel"));
    EXPECT_FALSE(Shown("PauseButton")) << "no pause button on the menu";
}

TEST_F(Pausing, ThePanelReachesTheTuningPanelAndRetriesTheLevel) {
    UseLevel(json::array({Ground(200)}));
    BootAndPlay();
    RunFor(0.5);
    ASSERT_TRUE(platform::Application::ClickButton("PauseButton"));
    Frames(2);
    ASSERT_TRUE(platform::Time::paused());

    ASSERT_TRUE(platform::Application::ClickButton("TuningButton"));
    Frames(2);
    EXPECT_TRUE(Shown("TuningPanel"));
    EXPECT_FALSE(Shown("PausePanel"));
    // Closing it (which sets the time scale back to 1) returns to the pause, still paused.
    ASSERT_TRUE(platform::Application::ClickButton("CloseButton"));
    const float z = PlayerZ();
    Frames(30);
    EXPECT_FALSE(Shown("TuningPanel"));
    EXPECT_TRUE(Shown("PausePanel"));
    EXPECT_TRUE(platform::Time::paused());
    EXPECT_FLOAT_EQ(PlayerZ(), z);

    ASSERT_TRUE(platform::Application::ClickButton("RetryButton"));
    Frames(3);
    EXPECT_EQ(Levels(), 2) << "the level afresh";
    EXPECT_FALSE(platform::Time::paused()) << "a new attempt is not paused";
    EXPECT_FALSE(Shown("PausePanel"));
}

}  // namespace
