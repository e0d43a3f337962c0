/*
 * Covers the tuning panel, which pauses the game and lets three sliders edit a drag component
 * while it is open. Opening copies the component's values into the sliders; after that, each frame
 * copies the sliders back to the component and refreshes the labels. Closing or resetting sets
 * time running again, and a closed panel copies nothing. The fixture builds the panel hidden, and
 * its Frame helper stands in for the game loop. The last tests cover the label text and the toggle
 * function.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"
#include "ui/MirelControlPanel.h"
#include "ui/TuningPanelToggle.h"

using Code::MirelControlPanel;

namespace {

// The tuning panel as the scene authors it: hidden, three sliders with their own ranges and
// three labels, tuning a drag-translate component on another object.
class TuningPanel : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Time::Reset();
        platform::Tweens::Main().Clear();
        platform::Scene::SetActive(&scene);
        drag = scene.CreateObject("TuningTarget")->AddComponent<platform::DragTranslate>();
        // Three different values, each inside its slider's range, so that a mixed-up pairing shows
        // and opening does not alter them.
        drag->Sensitivity = 2;
        drag->Damping = 4;
        drag->Inertia = 0.5f;

        platform::SceneObject* o = scene.CreateForBuild("TuningPanel", nullptr);
        // Switched off before FinishBuild, so the panel is never active until a test opens it.
        o->SetActive(false);
        panel = o->AddComponent<MirelControlPanel>();
        panel->targetTranslate = drag;
        panel->sensitivitySlider = Slider(o, "Sensitivity", 0.1f, 5);
        panel->dampingSlider = Slider(o, "Damping", -1, 20);
        panel->inertiaSlider = Slider(o, "Inertia", 0, 1);
        panel->sensitivityText = Label(o, "SensitivityText");
        panel->dampingText = Label(o, "DampingText");
        panel->inertiaText = Label(o, "InertiaText");
        scene.FinishBuild(*o);
    }
    // The scene is cleared while it is still the active one. Time is reset because many tests end
    // with the game paused, and the time scale would carry over to the next test.
    void TearDown() override {
        scene.Clear();
        platform::Scene::SetActive(nullptr);
        platform::Time::Reset();
    }
    // The range is set before the panel's FinishBuild, and it later bounds what the slider accepts
    // when the panel opens.
    platform::Slider* Slider(platform::SceneObject* panelObject, const char* name, float min, float max) {
        auto* s = scene.CreateForBuild(name, &panelObject->transform())->AddComponent<platform::Slider>();
        s->minValue = min;
        s->maxValue = max;
        return s;
    }
    platform::Text* Label(platform::SceneObject* panelObject, const char* name) {
        return scene.CreateForBuild(name, &panelObject->transform())->AddComponent<platform::Text>();
    }
    // One frame at the current time scale.
    void Frame() {
        platform::Time::BeginFrame(0.02);
        scene.RunStartAndUpdate();
        platform::Tweens::Main().Update(platform::Time::deltaTime(), platform::Time::unscaledDeltaTime());
        scene.RunLateUpdate();
    }
    bool Open() const { return panel->gameObject().activeSelf(); }

    platform::Scene scene;
    platform::DragTranslate* drag = nullptr;
    MirelControlPanel* panel = nullptr;
};

TEST_F(TuningPanel, OpeningPausesAndShowsTheComponentsValuesOnTheNextFrame) {
    panel->PellinPanelClick();
    EXPECT_TRUE(Open());
    EXPECT_EQ(platform::Time::timeScale(), 0.0f);
    // The sliders are filled by the opening call itself; the labels and the panel's own fields are
    // checked after a frame.
    EXPECT_EQ(panel->sensitivitySlider->value(), 2.0f);
    EXPECT_EQ(panel->dampingSlider->value(), 4.0f);
    EXPECT_EQ(panel->inertiaSlider->value(), 0.5f);
    Frame();
    // The caption is compared exactly as the panel spells it, line break included.
    EXPECT_EQ(panel->sensitivityText->text(), "Senstvty: \n2");
    EXPECT_EQ(panel->dampingText->text(), "Damping: \n4");
    EXPECT_EQ(panel->inertiaText->text(), "Inertia: \n0.5");
    EXPECT_EQ(panel->sensitivity, 2.0f);
}

TEST_F(TuningPanel, MovingASliderChangesTheComponentAndItsLabelInTheSameFrame) {
    panel->PellinPanelClick();
    Frame();
    // Setting the slider changes nothing else by itself; the next frame carries the value to the
    // component, the panel's field and the label.
    panel->dampingSlider->SetValue(7.25f);
    Frame();
    EXPECT_EQ(drag->Damping, 7.25f);
    EXPECT_EQ(panel->damping, 7.25f);
    EXPECT_EQ(panel->dampingText->text(), "Damping: \n7.25");
    EXPECT_EQ(drag->Sensitivity, 2.0f) << "the others keep their values";
}

struct OutOfRange {
    const char* which;
    float authored, shown;
};

class TuningPanelRange : public TuningPanel, public ::testing::WithParamInterface<OutOfRange> {};

TEST_P(TuningPanelRange, AValueOutsideASlidersRangeIsPulledInAndTheComponentFollows) {
    const OutOfRange& c = GetParam();
    std::string which = c.which;
    // A reference to the component's own field, so the final check reads what the panel wrote back
    // and not a copy.
    float& value = which == "Sensitivity" ? drag->Sensitivity : which == "Damping" ? drag->Damping : drag->Inertia;
    value = c.authored;
    // The slider limits the value as it is filled, and the next frame writes the limited value
    // back. A sensitivity of 50 becomes 5, and -3 becomes 0.1.
    panel->PellinPanelClick();
    Frame();
    EXPECT_EQ(value, c.shown);
}

// The index is added to the name because Sensitivity appears twice and GoogleTest requires unique
// test names.
INSTANTIATE_TEST_SUITE_P(Edges, TuningPanelRange,
                         ::testing::Values(OutOfRange{"Sensitivity", 50, 5}, OutOfRange{"Sensitivity", -3, 0.1f},
                                           OutOfRange{"Damping", -8, -1}, OutOfRange{"Inertia", 1.5f, 1}),
                         [](const auto& i) { return std::string(i.param.which) + std::to_string(i.index); });

TEST_F(TuningPanel, ClosingSetsTheTimeScaleToOneWhateverItWasBefore) {
    // Neither the slow 0.25 nor the fast 2 is restored, and a game already at 0 is set running
    // too.
    for (float before : {0.25f, 0.0f, 2.0f}) {
        platform::Time::setTimeScale(before);
        panel->PellinPanelClick();
        Frame();
        panel->CloseButton();
        EXPECT_FALSE(Open());
        EXPECT_EQ(platform::Time::timeScale(), 1.0f) << "before: " << before;
    }
}

TEST_F(TuningPanel, ClosedItLeavesTheComponentAlone) {
    panel->PellinPanelClick();
    Frame();
    panel->inertiaSlider->SetValue(0.9f);
    Frame();
    panel->CloseButton();
    // These two changes pull in opposite directions: the slider moves without its component, and
    // the component without its slider. A frame with the panel closed must not reconcile them.
    panel->inertiaSlider->SetValue(0.1f);
    drag->Sensitivity = 3;
    Frame();
    EXPECT_EQ(drag->Inertia, 0.9f) << "keeps the last value written";
    EXPECT_EQ(drag->Sensitivity, 3.0f);
    // Opening copies from the component to the slider, so the 0.1 set on the closed panel is
    // overwritten by 0.9.
    panel->PellinPanelClick();
    EXPECT_EQ(panel->inertiaSlider->value(), 0.9f) << "reopening starts from the component";
    EXPECT_EQ(panel->sensitivitySlider->value(), 3.0f);
}

TEST_F(TuningPanel, UpdateValuesAndOptionChangeChangeNothing) {
    panel->PellinPanelClick();
    Frame();
    panel->UpdateValues();
    // Both a positive and a negative option are tried, and neither may touch the pause, the values
    // or the labels.
    panel->OptionChange(3);
    panel->OptionChange(-1);
    EXPECT_TRUE(Open());
    EXPECT_EQ(platform::Time::timeScale(), 0.0f);
    EXPECT_EQ(drag->Sensitivity, 2.0f);
    EXPECT_EQ(drag->Damping, 4.0f);
    EXPECT_EQ(drag->Inertia, 0.5f);
    EXPECT_EQ(panel->sensitivitySlider->value(), 2.0f);
    EXPECT_EQ(panel->dampingText->text(), "Damping: \n4");
}

// The reloaded scene's panel starts closed: a reset that kept the pause would leave the new
// level frozen behind its fade-in, with nothing on screen to resume it.
TEST_F(TuningPanel, ResetReloadsTheSceneAndLetsTimeRunAgain) {
    for (float before : {0.0f, 0.25f, 1.0f}) {
        SCOPED_TRACE(before);
        panel->PellinPanelClick();
        // Opening has just set the scale to 0, so the value under test has to be put in place
        // afterwards.
        platform::Time::setTimeScale(before);
        panel->ResetButton();
        // The reset leaves a request on the scene for its owner to pick up; taking it here in each
        // round checks that every reset makes its own.
        EXPECT_TRUE(scene.TakeReloadRequest());
        EXPECT_EQ(platform::Time::timeScale(), 1.0f);
    }
}

TEST_F(TuningPanel, AMissingSliderFailsWhenThePanelOpens) {
    panel->dampingSlider.reset();
    // The capture starts after the setup, so an error found in it comes from opening the panel.
    platform::LogCapture log;
    panel->PellinPanelClick();
    bool failed = false;
    for (const auto& e : log.entries) failed = failed || e.level == platform::LogLevel::Error;
    EXPECT_TRUE(failed);
    // The component keeps its value, since there was no slider to read a replacement from.
    EXPECT_EQ(drag->Damping, 4.0f);
}

struct LabelCase {
    float value;
    const char* text;
};

// Label is static, so these cases need no scene or panel.
class TuningLabel : public ::testing::TestWithParam<LabelCase> {};

TEST_P(TuningLabel, CaptionLineBreakThenTheShortestFloatText) {
    EXPECT_EQ(MirelControlPanel::Label("Inertia: \n", GetParam().value), std::string("Inertia: \n") + GetParam().text);
}

// The text is the shortest that identifies the float: 0.1f gives "0.1" and not its longer stored
// value, whole numbers have no decimal point, and 123456 is written without an exponent.
INSTANTIATE_TEST_SUITE_P(Values, TuningLabel,
                         ::testing::Values(LabelCase{2, "2"}, LabelCase{0.1f, "0.1"}, LabelCase{-1, "-1"},
                                           LabelCase{0.35f, "0.35"}, LabelCase{12.5f, "12.5"}, LabelCase{0, "0"},
                                           LabelCase{100, "100"}, LabelCase{0.001f, "0.001"}, LabelCase{123456, "123456"},
                                           LabelCase{1.1f, "1.1"}, LabelCase{-0.25f, "-0.25"}));

TEST_F(TuningPanel, EscapeOpensTheHiddenPanelAndClosesItAgain) {
    // The search has to find an inactive object, because the panel is hidden at this point.
    ASSERT_TRUE(Code::ToggleTuningPanel(scene));
    EXPECT_TRUE(Open());
    EXPECT_EQ(platform::Time::timeScale(), 0.0f);
    // Called without a scene, it works on the active one, which the fixture has set to its own.
    ASSERT_TRUE(Code::ToggleTuningPanel());
    EXPECT_FALSE(Open());
    EXPECT_EQ(platform::Time::timeScale(), 1.0f);
}

TEST(TuningPanelToggle, ASceneWithoutAPanelIsLeftAlone) {
    platform::Scene empty;
    empty.CreateObject("Nothing");
    // An unusual scale shows that the toggle neither pauses nor resumes when it finds no panel;
    // both would change 0.5.
    platform::Time::setTimeScale(0.5f);
    EXPECT_FALSE(Code::ToggleTuningPanel(empty));
    EXPECT_EQ(platform::Time::timeScale(), 0.5f);
    // This test has no fixture to tidy up after it, so it restores the shared clock itself.
    platform::Time::Reset();
}

}  // namespace
