// The touch tuning panel in the real scene, worked with the finger (the mouse) as a person
// would: its sliders follow a press and a drag, and its reset starts the level afresh.
#include <sstream>

#include "GameRun.h"
#include "platform/scene/Scene.h"
#include "platform/touch/DragTranslate.h"
#include "platform/touch/Touch.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "ui/TuningPanelToggle.h"

using testing_support::GameRun;

namespace {

// Starts a real level, opens the panel over it and turns scene paths into screen points, so the
// tests can press where a finger would.
class TuningPanelInPlay : public GameRun {
protected:
    void OpenDuringPlay() {
        // The panel is opened only once play is under way: the tap starts the level, and the half
        // second of frames after it lets the level run before the pause.
        ASSERT_TRUE(Boot());
        RunUntil(0.5);
        Tap(0.5f, 0.3f);
        Frames(30);
        ASSERT_TRUE(Code::ToggleTuningPanel());
        Frames(2);
        ASSERT_EQ(platform::Time::timeScale(), 0.0f) << "the panel pauses the game";
    }
    // An object by its path from a root, active or not.
    static platform::SceneObject& Named(const std::string& path) {
        // The list being searched at the current depth: first the scene's roots, then the children
        // of the last match. The path needs at least one part, because the result is dereferenced
        // after the loop.
        const std::vector<platform::Transform*>* level = &platform::Scene::Active()->roots();
        platform::SceneObject* found = nullptr;
        std::stringstream parts(path);
        for (std::string part; std::getline(parts, part, '/');) {
            found = nullptr;
            // The whole list is scanned without stopping, so of several siblings with the same
            // name the last one is taken.
            for (platform::Transform* t : *level)
                if (t->gameObject().name == part) found = &t->gameObject();
            if (!found) throw std::runtime_error("no " + path + " in the scene");
            level = &found->transform().children();
        }
        return *found;
    }
    // A point along an object's rectangle on screen: `along` from its left edge, middle height.
    static platform::Vector2 At(const platform::SceneObject& o, float along) {
        // In a rectangle starting at x 100 and 400 wide, 0.25 gives x 200.
        const platform::Rect r = platform::RectLayout::ScreenRectOf(o);
        return {r.min.x + along * r.size().x, r.center().y};
    }
};

TEST_F(TuningPanelInPlay, SlidersFollowThePressAndTheDragAndDriveTheTouchTuning) {
    OpenDuringPlay();
    auto& damping = Named("Canvas/TuningPanel/DampingSlider");
    auto* slider = damping.GetComponent<platform::Slider>();
    ASSERT_NE(slider, nullptr);

    platform::Touch::Press(0, At(damping, 0.25f));
    Frames(2);
    EXPECT_NEAR(slider->normalizedValue(), 0.25f, 0.03f) << "a press moves the knob to the finger";
    // Pressing again with finger 0 before any release moves the same touch, so this counts as a
    // drag and not as a second tap.
    platform::Touch::Press(0, At(damping, 0.9f));  // dragged along
    Frames(2);
    platform::Touch::Release(0);
    Frames(2);
    EXPECT_NEAR(slider->normalizedValue(), 0.9f, 0.03f) << "the drag carries it along";

    auto* target = platform::Scene::Active()->FindFirstObjectOfType<platform::DragTranslate>();
    ASSERT_NE(target, nullptr);
    // The comparison uses the slider's value in its own range, not the normalized one, so it holds
    // whatever range the scene gives the slider.
    EXPECT_FLOAT_EQ(target->Damping, slider->value());
    // Searching backwards from position 0 can only match at the start, so this tests the prefix
    // and leaves the number after the line break unchecked.
    EXPECT_EQ(Named("Canvas/TuningPanel/DampingText").GetComponent<platform::Text>()->text().rfind("Damping: \n", 0),
              0u);
}

TEST_F(TuningPanelInPlay, ResetStartsTheLevelAfreshAndRunning) {
    OpenDuringPlay();
    // Searching from this index keeps a BootGame record from before the press from passing as the
    // reload.
    const int pressed = static_cast<int>(records.size());
    // Kept as a plain point, because the reload replaces the scene's objects. For the same reason
    // the later checks look their objects up again by path.
    const platform::Vector2 reset = At(Named("Canvas/TuningPanel/ResetButton"), 0.5f);
    platform::Touch::Press(0, reset);
    Frames(2);
    platform::Touch::Release(0);
    Frames(3);
    ASSERT_GE(Find({{"kind", "event"}, {"name", "BootGame"}}, pressed), 0) << "the scene reloaded";
    EXPECT_EQ(platform::Time::timeScale(), 1.0f) << "time runs again";

    const double at = platform::Time::timeAsDouble();
    // Sixty frames of 1/60 second must add up to one second of game time, which they would not if
    // the clock were still paused.
    Frames(60);
    EXPECT_NEAR(platform::Time::timeAsDouble() - at, 1.0, 1e-6);
    EXPECT_LT(Named("Canvas/Global/DarkBg").GetComponent<platform::Image>()->color().a, 0.05f)
        << "the fade-in has cleared the screen";
    EXPECT_FALSE(Named("Canvas/TuningPanel").activeSelf()) << "the new scene starts with the panel closed";

    const int tapped = static_cast<int>(records.size());
    Tap(0.5f, 0.3f);
    EXPECT_GE(Find({{"kind", "event"}, {"name", "StartGame"}}, tapped), 0) << "and it plays";
}

}  // namespace
