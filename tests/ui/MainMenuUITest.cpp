#include <gtest/gtest.h>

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
    }
    // A finger down and up at viewport height `y` (the screen is 2000 pixels high).
    void Tap(float y) {
        platform::Touch::Press(0, {500, y * 2000});
        Frame();
        platform::Touch::Release(0);
        Frame();
    }
    platform::Panel* panel = nullptr;
    platform::Text* text = nullptr;
    MainMenuUI* menu = nullptr;
    int starts = 0;
};

TEST_F(MainMenu, HiddenUntilBootThenShowsTheLevelAndHidesOnStart) {
    EXPECT_FALSE(panel->isShown());
    SaveLevelNo(4);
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

struct TapCase {
    const char* name;
    float viewportY;
    GameState phase;
    bool overUi;
    bool starts;
};
void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }


class MainMenuTap : public MainMenu, public ::testing::WithParamInterface<TapCase> {};

TEST_P(MainMenuTap, StartsPlayOnlyFromTheLowerScreenInBootAwayFromUi) {
    const TapCase& c = GetParam();
    Data().SetGameState(c.phase);
    if (c.overUi) platform::Touch::SetOverGuiQuery([](platform::Vector2) { return true; });
    Tap(c.viewportY);
    EXPECT_EQ(starts, c.starts ? 1 : 0);
}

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
    platform::Touch::Press(0, {500, 200});
    Frame();
    Frame();
    EXPECT_EQ(starts, 0);
    platform::Touch::Release(0);
    Frame();
    EXPECT_EQ(starts, 1);
}

TEST_F(MainMenu, PlayButtonStartsWithoutAGuard) {
    Data().SetGameState(GameState::Game);
    menu->PlayButtonClick();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(MirelEvents::gameState, GameState::Game);
}

TEST_F(MainMenu, InactiveMenuIgnoresLiftsAndBoots) {
    menu->gameObject().SetActive(false);
    Tap(0.2f);
    MirelEvents::BootGame(Mirel::UserData{});
    EXPECT_EQ(starts, 0);
    EXPECT_FALSE(panel->isShown());
}

}  // namespace
