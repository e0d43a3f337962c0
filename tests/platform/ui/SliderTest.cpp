/*
 * Drives a slider from code and by pointer, and checks both the value it reports and the
 * notifications it sends. The fixture sets the range to 0..10 before listening and collects the
 * value read inside each notification, so the list shows what a listener would see at that moment.
 */
#include "platform/ui/Slider.h"

#include <gtest/gtest.h>

#include "UiScene.h"

using namespace platform;

namespace {

// A slider across the bottom of the 540x960 screen: screen x 100..500.
class Sliders : public platform::testing::UiScene {
protected:
    void SetUp() override {
        UiScene::SetUp();
        SceneObject* o = Box("Sensitivity", canvas, {{200, 0}, {1000, 100}});
        o->AddComponent<Image>();
        slider = o->AddComponent<Slider>();
        slider->minValue = 0;
        slider->maxValue = 10;
        slider->onValueChanged.AddListener(this, [this] { changes.push_back(slider->value()); });
    }
    Slider* slider = nullptr;
    std::vector<float> changes;
};

TEST_F(Sliders, TheValueIsHeldWithinTheRange) {
    struct Case {
        float set;
        bool whole;
        float want;
    };
    for (Case c : {Case{-5, false, 0}, Case{15, false, 10}, Case{3.3f, false, 3.3f}, Case{3.3f, true, 3},
                   Case{3.7f, true, 4}, Case{10.4f, true, 10}}) {
        SCOPED_TRACE(c.set);
        slider->wholeNumbers = c.whole;
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.want);
    }
    // A range changed afterwards holds the value too.
    slider->SetValue(8);
    // The range is changed without another SetValue, so the stored 8 must come back as 5, which is
    // also the full normalized value.
    slider->maxValue = 5;
    EXPECT_FLOAT_EQ(slider->value(), 5);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 1);
}

TEST_F(Sliders, ValueChangedRunsOnlyWhenTheValueChanges) {
    slider->SetValue(4);
    slider->SetValue(4);
    slider->SetValue(12);
    slider->SetValue(20);  // still 10 after clamping
    // Moves the value to 1 silently, so the list goes from 10 straight to 5, which is half of the
    // 0..10 range.
    slider->SetValueWithoutNotify(1);
    slider->SetNormalizedValue(0.5f);
    EXPECT_EQ(changes, (std::vector<float>{4, 10, 5}));
}

TEST_F(Sliders, APointerSetsTheValueAlongTheRectangle) {
    EventSystem& es = EventSystem::Main();
    // The slider is 400 pixels wide from x 100, so x 200 gives 100 / 400 of the range, or 2.5.
    es.PointerDown(0, {200, 25});  // a quarter of the way
    EXPECT_FLOAT_EQ(slider->value(), 2.5f);
    es.PointerMove(0, {400, 900});  // dragging keeps following the x, wherever the finger is
    EXPECT_FLOAT_EQ(slider->value(), 7.5f);
    es.PointerMove(0, {600, 25});
    EXPECT_FLOAT_EQ(slider->value(), 10);
    es.PointerUp(0, {600, 25});
    es.PointerMove(0, {100, 25});  // released: no longer follows
    EXPECT_FLOAT_EQ(slider->value(), 10);

    slider->direction = Slider::Direction::RightToLeft;
    slider->wholeNumbers = true;
    // From the right edge the finger has covered 500 - 130 = 370 of 400 pixels, or 0.925 of the
    // range.
    es.PointerDown(0, {130, 25});
    EXPECT_FLOAT_EQ(slider->value(), 9);  // 9.25 rounded

    slider->interactable = false;
    // Counted from the right, x 500 would give 0, so an unchanged 9 shows that the press was
    // ignored.
    es.PointerDown(1, {500, 25});
    EXPECT_FLOAT_EQ(slider->value(), 9);
}

}  // namespace
