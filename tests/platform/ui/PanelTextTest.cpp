/*
 * Records the announcements of panels and texts as strings in one log and compares the whole log,
 * so an extra, missing or misplaced announcement fails a test. Both hooks are static and outlive
 * the fixture's objects, which is why set-up subscribes under the fixture's address and tear-down
 * removes the same key.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiScene.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

class Hooks : public platform::testing::UiScene {
protected:
    void SetUp() override {
        UiScene::SetUp();
        Panel::OnActiveChanged.Subscribe(this, [this](const Panel& p, bool active) {
            log.push_back(p.gameObject().name + (active ? " shown" : " hidden"));
        });
        Text::OnTextChanged.Subscribe(this, [this](const Text& t) { log.push_back(t.gameObject().name + "=" + t.text()); });
    }
    void TearDown() override {
        // Without this the handlers would stay registered and write to the log of a fixture that
        // is gone.
        Panel::OnActiveChanged.Unsubscribe(this);
        Text::OnTextChanged.Unsubscribe(this);
        UiScene::TearDown();
    }
    std::vector<std::string> log;
};

TEST_F(Hooks, APanelAnnouncesOnlyRealChangesOfItsActivity) {
    Panel* menu = Box("Menu", canvas, {{0, 0}, {10, 10}})->AddComponent<Panel>();
    menu->Show();  // already shown
    menu->SetActive(true);
    menu->Hide();
    menu->Hide();
    menu->SetActive(false);
    EXPECT_FALSE(menu->isShown());
    EXPECT_FALSE(menu->gameObject().activeSelf());
    menu->SetActive(true);
    menu->Show();
    EXPECT_TRUE(menu->gameObject().activeInHierarchy());
    EXPECT_EQ(log, (std::vector<std::string>{"Menu hidden", "Menu shown"}));
}

TEST_F(Hooks, APanelUnderAHiddenParentStillAnnouncesItsOwnChange) {
    SceneObject* parent = Box("Screen", canvas, {{0, 0}, {10, 10}});
    Panel* group = Box("WinGroup", parent, {{0, 0}, {10, 10}})->AddComponent<Panel>();
    // From here the group is inactive in the hierarchy whatever it does, so the announcement has
    // to follow its own flag.
    parent->SetActive(false);
    group->Hide();
    EXPECT_FALSE(group->isShown());
    EXPECT_EQ(log, (std::vector<std::string>{"WinGroup hidden"}));
}

TEST_F(Hooks, ATextAnnouncesOnlyRealChangesOfItsString) {
    Text* level = Box("LevelText", canvas, {{0, 0}, {10, 10}})->AddComponent<Text>();
    level->SetText("LEVEL 1");
    level->SetText("LEVEL 1");
    level->SetText("LEVEL 2");
    // Clearing the string counts as a change like any other; only the repeat is silent.
    level->SetText("");
    level->SetText("");
    EXPECT_EQ(log, (std::vector<std::string>{"LevelText=LEVEL 1", "LevelText=LEVEL 2", "LevelText="}));
    EXPECT_EQ(level->text(), "");
}

}  // namespace
