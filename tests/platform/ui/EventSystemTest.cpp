#include "platform/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiScene.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

// A button that logs its pointer moments and the record each one got, then runs the base's.
class LoggingButton : public Button {
public:
    std::vector<std::string>* log = nullptr;
    std::vector<PointerEventData> records;
    void OnPointerDown(PointerEventData& e) override { Note("down", e); Button::OnPointerDown(e); }
    void OnPointerUp(PointerEventData& e) override { Note("up", e); Button::OnPointerUp(e); }
    void OnPointerClick(PointerEventData& e) override { Note("click", e); Button::OnPointerClick(e); }

private:
    void Note(const char* what, const PointerEventData& e) {
        if (log) log->push_back(gameObject().name + "." + what);
        records.push_back(e);
    }
};

// Screen (540x960): a full-screen menu panel with a play button at the bottom and a settings
// panel on top of its upper half, which holds a close button.
class Pointers : public platform::testing::UiScene {
protected:
    void SetUp() override {
        UiScene::SetUp();
        menu = Box("Menu", canvas, {{0, 0}, {1080, 1920}});
        menu->AddComponent<Panel>();
        play = ButtonBox<LoggingButton>("Play", menu, {{340, 200}, {740, 400}});  // screen (170,100)-(370,200)
        play->log = &log;
        play->onClick.AddListener(this, [this] { ++playClicks; });
        SceneObject* label = Box("Label", &play->gameObject(), {{0, 0}, {400, 200}});
        label->AddComponent<Text>();  // a raycast-target text on the button: pointers go up to the button
        settings = Box("Settings", canvas, {{0, 960}, {1080, 1920}});  // screen y 480..960
        settings->AddComponent<Panel>();
        settings->AddComponent<Image>();
        close = ButtonBox<LoggingButton>("Close", settings, {{880, 760}, {1080, 960}});  // screen (440,860)-(540,960)
        close->log = &log;
        close->onClick.AddListener(this, [this] { ++closeClicks; });
    }

    // The name of the topmost graphic's object under a screen point ("" for none).
    static std::string TopName(Vector2 screen) {
        Graphic* g = EventSystem::Main().RaycastTop(screen);
        return g ? g->gameObject().name : "";
    }

    std::vector<std::string> log;
    SceneObject* menu = nullptr;
    SceneObject* settings = nullptr;
    LoggingButton* play = nullptr;
    LoggingButton* close = nullptr;
    int playClicks = 0, closeClicks = 0;
};

TEST_F(Pointers, TheTopmostRaycastTargetIsTheLastActiveOneInSceneOrder) {
    EventSystem& es = EventSystem::Main();
    struct Case {
        Vector2 screen;
        std::string hit;  // "": nothing
    };
    for (Case c : {Case{{270, 150}, "Label"},      // the button's label, drawn over the button
                   Case{{100, 150}, ""},           // the menu panel has no graphic
                   Case{{100, 700}, "Settings"},   // the settings image covers the top half
                   Case{{500, 900}, "Close"},      // a child of a later sibling is on top of it
                   Case{{541, 900}, ""}}) {        // off the screen
        SCOPED_TRACE(c.hit);
        EXPECT_EQ(TopName(c.screen), c.hit);
        EXPECT_EQ(es.IsOverUI(c.screen), !c.hit.empty());
    }
}

TEST_F(Pointers, HiddenPanelsAndNonTargetsLetPointersThrough) {
    EventSystem& es = EventSystem::Main();
    // A later full-screen image would cover everything...
    Image* overlay = ImageBox("Overlay", canvas, {{0, 0}, {1080, 1920}});
    EXPECT_EQ(TopName({500, 900}), "Overlay");
    // ...unless it is not a raycast target, or disabled.
    overlay->raycastTarget = false;
    EXPECT_EQ(TopName({500, 900}), "Close");
    overlay->raycastTarget = true;
    overlay->setEnabled(false);
    EXPECT_EQ(TopName({500, 900}), "Close");

    settings->GetComponent<Panel>()->Hide();
    EXPECT_FALSE(es.IsOverUI({100, 700}));
    EXPECT_FALSE(es.IsOverUI({500, 900}));  // its children went with it
    EXPECT_TRUE(es.IsOverUI({270, 150}));
    menu->GetComponent<Panel>()->Hide();
    EXPECT_FALSE(es.IsOverUI({270, 150}));

    // World-space texts never catch pointers.
    Text* count = Box("Count", canvas, {{0, 0}, {1080, 1920}})->AddComponent<Text>();
    EXPECT_TRUE(es.IsOverUI({10, 10}));
    count->worldSpace = true;
    EXPECT_FALSE(es.IsOverUI({10, 10}));
    EXPECT_EQ(EventSystem::RaycastTop(scene, {10, 10}), nullptr);

    // Being destroyed, or in another scene: nothing to catch a pointer here.
    Image* going = ImageBox("Going", canvas, {{0, 0}, {1080, 1920}});
    EXPECT_TRUE(es.IsOverUI({10, 10}));
    scene.Destroy(going->gameObject());
    EXPECT_FALSE(es.IsOverUI({10, 10})) << "destroyed at the end of the frame, already let through";
    scene.FlushDestroyed();
    Scene other;
    Image* elsewhere = other.CreateObject("Elsewhere")->AddComponent<Image>();
    EXPECT_FALSE(es.IsOverUI({10, 10})) << "a graphic of another scene";
    EXPECT_TRUE(EventSystem::IsOverUI(other, {10, 10})) << "in its own scene it is on top";
    EXPECT_EQ(EventSystem::RaycastTop(other, {10, 10}), elsewhere);
}

TEST_F(Pointers, PressAndReleaseOnTheSameButtonClickIt) {
    EventSystem& es = EventSystem::Main();
    es.PointerDown(0, {200, 150});
    EXPECT_EQ(es.PressedBy(0), play);
    EXPECT_TRUE(play->isPressed());
    es.PointerMove(0, {400, 700});  // wandering off and back still clicks
    es.PointerMove(0, {210, 160});
    es.PointerUp(0, {210, 160});
    EXPECT_EQ(log, (std::vector<std::string>{"Play.down", "Play.up", "Play.click"}));
    EXPECT_EQ(playClicks, 1);
    EXPECT_FALSE(play->isPressed());
    EXPECT_EQ(es.PressedBy(0), nullptr);
    // Each moment got the pointer's record: where it was pressed and where it is.
    ASSERT_EQ(play->records.size(), 3u);
    EXPECT_EQ(play->records[2].pressPosition, Vector2(200, 150));
    EXPECT_EQ(play->records[2].position, Vector2(210, 160));
    EXPECT_EQ(play->records[2].pointerId, 0);
}

TEST_F(Pointers, AReleaseElsewhereDoesNotClick) {
    EventSystem& es = EventSystem::Main();
    struct Case {
        Vector2 down, up;
    };
    for (Case c : {Case{{200, 150}, {500, 900}},    // down on Play, up on Close
                   Case{{500, 900}, {200, 150}},    // down on Close, up on Play
                   Case{{200, 150}, {100, 150}},    // up on no UI
                   Case{{100, 150}, {200, 150}}}) { // down on no UI, up on Play
        es.PointerDown(0, c.down);
        es.PointerUp(0, c.up);
    }
    EXPECT_EQ(playClicks, 0);
    EXPECT_EQ(closeClicks, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"Play.down", "Play.up", "Close.down", "Close.up", "Play.down", "Play.up"}));
}

TEST_F(Pointers, OnlyAnInteractableActiveButtonRaisesItsClick) {
    EventSystem& es = EventSystem::Main();
    play->interactable = false;
    es.PointerDown(0, {200, 150});
    EXPECT_FALSE(play->isPressed());
    es.PointerUp(0, {200, 150});
    EXPECT_EQ(playClicks, 0);
    EXPECT_EQ(log.back(), "Play.click");  // the moment still reached the button
    EXPECT_FALSE(es.IsOverUI({0, 0}));
    EXPECT_TRUE(es.IsOverUI({200, 150}));  // a disabled button still blocks the tap below it

    play->interactable = true;
    es.Click(*play);
    EXPECT_EQ(playClicks, 1);
    play->setEnabled(false);
    es.Click(*play);
    EXPECT_EQ(playClicks, 1);
}

TEST_F(Pointers, ColourTintFollowsThePressUnlessTheTransitionIsNone) {
    EventSystem& es = EventSystem::Main();
    EXPECT_EQ(play->targetGraphic.get(), play->GetComponent<Image>());  // found when created
    EXPECT_EQ(play->tintColor(), play->normalColor);
    es.PointerDown(0, {200, 150});
    EXPECT_EQ(play->tintColor(), play->pressedColor);
    es.PointerUp(0, {200, 150});
    EXPECT_EQ(play->tintColor(), play->normalColor);
    play->interactable = false;
    EXPECT_EQ(play->tintColor(), play->disabledColor);

    play->transition = Selectable::Transition::None;
    EXPECT_EQ(play->tintColor(), Color::white());
    play->interactable = true;
    es.PointerDown(0, {200, 150});
    EXPECT_TRUE(play->isPressed());
    EXPECT_EQ(play->tintColor(), Color::white());
}

TEST_F(Pointers, ScriptedClickPressesAtTheButtonsCentre) {
    EventSystem::Main().Click(*close);
    EXPECT_EQ(log, (std::vector<std::string>{"Close.down", "Close.up", "Close.click"}));
    EXPECT_EQ(closeClicks, 1);
    ASSERT_EQ(close->records.size(), 3u);
    EXPECT_EQ(close->records[0].position, Vector2(490, 910));
    EXPECT_EQ(close->records[0].pointerId, EventSystem::kScriptedPointer);
}

TEST_F(Pointers, FingersReachButtonsThroughTheTouchEvents) {
    EventSystem::Main().Attach();
    EventSystem::Main().Attach();  // once is enough
    std::vector<bool> overGuiAtUp;
    Touch::OnFingerUp.Subscribe(this, [&](const Finger& f) { overGuiAtUp.push_back(f.isOverGui); });

    Touch::Press(0, {200, 150});
    Touch::Update();
    EXPECT_EQ(log, (std::vector<std::string>{"Play.down"}));
    Touch::Release(0);
    Touch::Update();
    EXPECT_EQ(playClicks, 1);
    // A tap within one frame, on empty screen: no click, not over UI.
    Touch::Press(1, {100, 150});
    Touch::Release(1);
    Touch::Update();
    Touch::Update();
    EXPECT_EQ(playClicks, 1);
    EXPECT_EQ(overGuiAtUp, (std::vector<bool>{true, false}));

    EventSystem::Main().Detach();
    Touch::OnFingerUp.Unsubscribe(this);
    Touch::Press(0, {200, 150});
    Touch::Update();
    EXPECT_FALSE(Touch::GetFinger(0)->isOverGui);  // no query once detached
    Touch::Release(0);
    Touch::Update();
    EXPECT_EQ(playClicks, 1);
}

TEST_F(Pointers, AButtonDestroyedWhilePressedIsNotCalledAgain) {
    EventSystem& es = EventSystem::Main();
    es.PointerDown(0, {200, 150});
    scene.Destroy(play->gameObject());
    scene.FlushDestroyed();
    es.PointerUp(0, {200, 150});
    EXPECT_EQ(playClicks, 0);
    EXPECT_EQ(es.PressedBy(0), nullptr);
}

}  // namespace
