/*
 * Exercises the main menu with simulated touches and game events. A boot event shows the panel
 * with the level number, and lifting a finger starts play if the phase, the height on screen, the
 * settle time and the user interface under the finger allow it. The fixture counts start events
 * and notes when the last boot happened, which lets its helpers wait out the settle time. Touches
 * need a frame after each change, because the input handler and the menu read them once per frame.
 */
#include <gtest/gtest.h>

#include <functional>

#include "framework/InputHandler.h"
#include "tests/framework/GameTestScene.h"
#include "ui/MainMenuUI.h"

using Code::MainMenuUI;
using Mirel::MirelEvents;

namespace {

class MainMenu : public bt_test::GameTestScene {
protected:
    void SetUp() override {
        GameTestScene::SetUp();
        // The game's order: the input handler copies the touch before the menu reads it.
        auto* input = scene.CreateObject("Input")->AddComponent<Mirel::InputHandler>();
        input->input = Data().userInput;
        panel = MakePanel("MainMenu");
        text = scene.CreateObject("LevelText", &panel->transform())->AddComponent<platform::Text>();
        platform::SceneObject* menuObject = scene.CreateForBuild("MainMenuUI", nullptr);
        menu = menuObject->AddComponent<MainMenuUI>();
        menu->mainMenuPanel = panel;
        menu->levelText = text;
        scene.FinishBuild(*menuObject);
        MirelEvents::OnStartGame.Subscribe(this, [this](const Mirel::DataContainer&) { ++starts; });
        // Unscaled time is recorded because Settle measures the menu's delay on that same clock.
        MirelEvents::OnBootGame.Subscribe(this, [this](const Mirel::UserData&) { bootedAt = platform::Time::unscaledTime(); });
    }
    // The boot shows the menu; it takes taps once it has been up for its settle time.
    void BootAndSettle() {
        SaveLevelNo(0);
        MirelEvents::BootGame(Mirel::UserData{});
        Settle();
    }
    // Needs a boot first, as it counts from bootedAt. The small margin carries the clock clearly
    // past the delay, so rounding cannot leave the menu a hair short of settled.
    void Settle() {
        while (platform::Time::unscaledTime() < bootedAt + menu->tapToPlayDelay + 1e-4f) Frame();
    }
    // A finger down and up at viewport height `y` (the screen is 2000 pixels high).
    void Tap(float y) {
        platform::Touch::Press(0, {500, y * 2000});
        // The frame between press and release lets the touch be seen as down; without it both
        // changes would fall into one frame.
        Frame();
        platform::Touch::Release(0);
        Frame();
    }
    platform::Panel* panel = nullptr;
    platform::Text* text = nullptr;
    MainMenuUI* menu = nullptr;
    int starts = 0;
    float bootedAt = 0;
};

TEST_F(MainMenu, HiddenUntilBootThenShowsTheLevelAndHidesOnStart) {
    EXPECT_FALSE(panel->isShown());
    SaveLevelNo(4);
    // The boot alone shows the panel and fills in the text: no frame runs between the event and
    // the checks.
    MirelEvents::BootGame(Mirel::UserData{4});
    EXPECT_TRUE(panel->isShown());
    EXPECT_EQ(text->text(), "LEVEL 5");
    MirelEvents::StartGame(Mirel::DataContainer());
    EXPECT_FALSE(panel->isShown());
}

TEST_F(MainMenu, FirstLevelShowsAsLevelOne) {
    SaveLevelNo(0);
    MirelEvents::BootGame(Mirel::UserData{});
    EXPECT_EQ(text->text(), "LEVEL 1");
}

// One tap and its expected result. The height is a fraction of the screen, and overUi makes the
// touch count as lying on a user interface element.
struct TapCase {
    const char* name;
    float viewportY;
    GameState phase;
    bool overUi;
    bool starts;
};
// GoogleTest finds this function by argument-dependent lookup and prints the case name in place of
// the struct's raw bytes.
void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }


class MainMenuTap : public MainMenu, public ::testing::WithParamInterface<TapCase> {};

TEST_P(MainMenuTap, StartsPlayOnlyFromTheLowerScreenInBootAwayFromUi) {
    const TapCase& c = GetParam();
    BootAndSettle();
    // The phase is set after the boot, so the menu is up and settled in each case and the phase
    // check alone can turn the tap away.
    Data().SetGameState(c.phase);
    if (c.overUi) platform::Touch::SetOverGuiQuery([](platform::Vector2) { return true; });
    Tap(c.viewportY);
    EXPECT_EQ(starts, c.starts ? 1 : 0);
}

// The limit itself is excluded: 0.69 is pixel 1380 and starts play, while 0.7 is pixel 1400 and
// does not.
INSTANTIATE_TEST_SUITE_P(Taps, MainMenuTap,
                         ::testing::Values(TapCase{"LowerBoot", 0.69f, GameState::Boot, false, true},
                                           TapCase{"Bottom", 0.0f, GameState::Boot, false, true},
                                           TapCase{"AtTheLine", 0.7f, GameState::Boot, false, false},
                                           TapCase{"Upper", 0.95f, GameState::Boot, false, false},
                                           TapCase{"DuringPlay", 0.3f, GameState::Game, false, false},
                                           TapCase{"AfterTheEnd", 0.3f, GameState::Win, false, false},
                                           TapCase{"OverUi", 0.3f, GameState::Boot, true, false}),
                         [](const ::testing::TestParamInfo<TapCase>& i) { return std::string(i.param.name); });

TEST_F(MainMenu, StartsOnTheLiftNotOnTheTouch) {
    BootAndSettle();
    platform::Touch::Press(0, {500, 200});
    Frame();
    // A second frame with the finger held shows that a resting touch does not start play either.
    Frame();
    EXPECT_EQ(starts, 0);
    platform::Touch::Release(0);
    Frame();
    EXPECT_EQ(starts, 1);
}

// Fast clicks on next or retry go on into the new scene: a click that reaches it before its
// menu is up (shown, and settled for its fade-in) must not skip the menu and start play.
TEST_F(MainMenu, AClickThatReachesTheMenuBeforeItIsUpStartsNothing) {
    // Each click is a whole sequence of touches, frames and boots, because the point of a case is
    // where the boot falls between press and release. The touch is at pixel 400, or height 0.2,
    // where a tap on a settled menu would start play.
    struct Case {
        const char* name;
        std::function<void()> click;
    };
    auto press = [] { platform::Touch::Press(0, {500, 400}); };
    auto release = [] { platform::Touch::Release(0); };
    const Case cases[] = {
        {"lifted before the boot", [&] { press(); Frame(); release(); Frame(); BootAndSettle(); }},
        {"down before the boot, up once the menu is up",
         [&] { press(); Frame(); BootAndSettle(); release(); Frame(); }},
        {"down and up just after the boot", [&] { MirelEvents::BootGame(Mirel::UserData{}); Frame(); press(); Frame(); release(); Frame(); }},
        {"down while the menu settles, up once it is up",
         [&] { MirelEvents::BootGame(Mirel::UserData{}); Frame(); press(); Frame(); Settle(); release(); Frame(); }},
    };
    SaveLevelNo(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        starts = 0;
        // The previous round ended with StartGame, so the phase must go back to Boot or it would
        // block the click for the wrong reason.
        Data().SetGameState(GameState::Boot);
        c.click();
        EXPECT_EQ(starts, 0);
        EXPECT_TRUE(panel->isShown()) << "the menu stays";
        // A new boot and a full tap show that the rejected click left nothing behind that blocks
        // the next one.
        BootAndSettle();
        Tap(0.2f);
        EXPECT_EQ(starts, 1) << "a tap on the menu once it is up starts play";
        // Closes the menu for the next case. This also raises the start event, which is why the
        // counter is cleared at the top of the loop.
        MirelEvents::StartGame(Mirel::DataContainer());
    }
}

// A tap would be refused during play, but the button's handler raises the start whatever the phase
// is.
TEST_F(MainMenu, PlayButtonStartsWithoutAGuard) {
    Data().SetGameState(GameState::Game);
    menu->PlayButtonClick();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(MirelEvents::gameState, GameState::Game);
}

TEST_F(MainMenu, InactiveMenuIgnoresLiftsAndBoots) {
    // The panel is a separate object and stays active, so its staying hidden shows that the
    // inactive menu did not react to the boot.
    menu->gameObject().SetActive(false);
    Tap(0.2f);
    MirelEvents::BootGame(Mirel::UserData{});
    EXPECT_EQ(starts, 0);
    EXPECT_FALSE(panel->isShown());
}

}  // namespace
