/*
 * Writes a menu to a JSON file in a temporary folder, loads it as a prefab and checks that the
 * authored values arrive in the live components. Set-up registers the UI and touch types and
 * points the resource root at the folder before a test can load, since the file refers to
 * components by their type names. The good file is followed from its fields to a working button
 * binding, and the bad one to the error that an author would see.
 */
#include "platform/ui/RegisterUiTypes.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "UiScene.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Resources.h"
#include "platform/touch/DragTranslate.h"
#include "platform/touch/RegisterTouchTypes.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tests/TempFolder.h"

using namespace platform;

namespace {

// A menu written as a data file: the registered names and fields are what authors use.
class UiTemplates : public platform::testing::UiScene {
protected:
    void SetUp() override {
        UiScene::SetUp();
        RegisterUiTypes(Registry::Global());
        RegisterTouchTypes(Registry::Global());
        // The folder has to exist before a test writes its file, because opening an output stream
        // does not create directories.
        dir = bt_test::FreshTempFolder("bt_ui_");
        std::filesystem::create_directories(dir);
        Resources::SetRoot(dir);
    }
    void TearDown() override {
        // The resources are cleared while their folder still exists, and the folder is deleted
        // afterwards.
        Resources::Clear();
        std::filesystem::remove_all(dir);
        UiScene::TearDown();
    }
    // Writes the text as the prefab file, then instantiates it under the canvas so that its
    // layouts have a rectangle to resolve against. The stream is a temporary that closes at the
    // end of its statement, so the file is complete when it is read.
    SceneObject* Load(const std::string& text) {
        std::ofstream(dir / "Menu.json") << text;
        return Resources::LoadPrefab("Menu").Instantiate(&canvas->transform());
    }
    std::filesystem::path dir;
};

TEST_F(UiTemplates, AuthoredFieldsAndBindingsReachTheComponents) {
    SceneObject* menu = Load(R"({
      "name": "Menu",
      "components": [{"type": "RectLayout"}, {"type": "Panel"}, {"type": "DragTranslate", "Sensitivity": 2, "Damping": 4, "Inertia": 0.5}],
      "children": [
        {"name": "Title", "components": [
          {"type": "RectLayout", "anchorMin": [0, 1], "anchorMax": [1, 1], "offsetMin": [0, -300], "offsetMax": [0, 0], "pivot": [0.5, 1]},
          {"type": "Text", "text": "LEVEL 1", "fontSize": 90, "alignment": "UpperCenter", "color": [1, 1, 0, 0.5],
           "raycastTarget": false}]},
        {"name": "Play", "components": [
          {"type": "RectLayout", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "offsetMin": [-200, 100], "offsetMax": [200, 300]},
          {"type": "Image", "sprite": "button"},
          {"type": "Button", "transition": "None", "targetGraphic": {"ref": "Play"},
           "onClick": [{"target": {"ref": "", "component": "Panel"}, "method": "Hide"}]}]},
        {"name": "Tuning", "components": [
          {"type": "Image"},
          {"type": "Slider", "minValue": 1, "maxValue": 3, "value": 7, "wholeNumbers": true, "direction": "BottomToTop"}]}
      ]
    })");
    // The fatal checks on pointers end the test before a missing object or component is
    // dereferenced.
    ASSERT_NE(menu, nullptr);
    auto* title = menu->transform().Find("Title")->gameObject().GetComponent<Text>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "LEVEL 1");
    EXPECT_EQ(title->fontSize, 90);
    EXPECT_EQ(title->alignment, TextAlignment::UpperCenter);
    EXPECT_EQ(title->color(), Color(1, 1, 0, 0.5f));
    EXPECT_FALSE(title->raycastTarget);
    // The anchors span the full width at the top edge of the 1080x1920 canvas. The vertical
    // offsets -300 and 0 count from 1920, which gives 1620 to 1920.
    EXPECT_EQ(RectLayout::CanvasRectOf(title->gameObject()), (Rect{{0, 1620}, {1080, 1920}}));

    auto* play = menu->transform().Find("Play")->gameObject().GetComponent<Button>();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->transition, Selectable::Transition::None);
    EXPECT_EQ(play->targetGraphic.get(), play->GetComponent<Image>());
    EXPECT_EQ(play->GetComponent<Image>()->sprite, "button");

    auto* tuning = menu->transform().Find("Tuning")->gameObject().GetComponent<Slider>();
    ASSERT_NE(tuning, nullptr);
    EXPECT_FLOAT_EQ(tuning->value(), 3);  // the authored value is held within the range
    EXPECT_EQ(tuning->direction, Slider::Direction::BottomToTop);

    auto* drag = menu->GetComponent<DragTranslate>();
    ASSERT_NE(drag, nullptr);
    EXPECT_FLOAT_EQ(drag->Sensitivity, 2);
    EXPECT_FLOAT_EQ(drag->Damping, 4);
    EXPECT_FLOAT_EQ(drag->Inertia, 0.5f);

    // The authored click hides the menu (Tuning covers the screen, so press Play directly).
    EventSystem::Main().Click(*play);
    // Reaching the hidden state takes the whole chain: the authored target and method name are
    // resolved, the click runs the listener and the panel deactivates its object.
    EXPECT_FALSE(menu->activeSelf());
}

TEST_F(UiTemplates, ABadEnumNameStopsTheLoadWithTheChoices) {
    try {
        Load(R"({"name": "Menu", "components": [{"type": "Text", "alignment": "Centre"}]})");
        // Reached only if the load throws nothing; another exception type would escape the handler
        // and fail the test as well.
        FAIL() << "loaded";
    } catch (const ContentError& e) {
        // The file never mentions this name, so finding it shows that the message lists the
        // accepted values. The pointer is checked separately because it tells the author which
        // field is wrong.
        EXPECT_NE(std::string(e.what()).find("MiddleCenter"), std::string::npos) << e.what();
        EXPECT_NE(e.pointer.find("alignment"), std::string::npos) << e.pointer;
    }
}

}  // namespace
