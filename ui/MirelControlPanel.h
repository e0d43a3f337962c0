#pragma once
// The touch tuning panel: while it is open the game is paused (time scale 0) and three sliders
// drive the drag-translate component's Sensitivity, Damping and Inertia every frame, with a label
// for each value. Closed, it is hidden and does nothing; the component keeps the last values.
#include <string>

#include "framework/DataBehaviour.h"
#include "platform/touch/DragTranslate.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace Code {

class MirelControlPanel : public Mirel::DataBehaviour<> {
public:
    platform::Ref<platform::DragTranslate> targetTranslate;  // the component being tuned
    float sensitivity = 0;  // the sliders as read in the last open frame
    float damping = 0;
    float inertia = 0;
    platform::Ref<platform::Slider> sensitivitySlider;
    platform::Ref<platform::Slider> dampingSlider;
    platform::Ref<platform::Slider> inertiaSlider;
    platform::Ref<platform::Text> sensitivityText;
    platform::Ref<platform::Text> inertiaText;
    platform::Ref<platform::Text> dampingText;

    // Shows the panel's object (the sliders take the component's values), then pauses the game.
    void PellinPanelClick();
    // Hides the panel's object, then sets the time scale to 1 (whatever it was before).
    void CloseButton();
    // Reloads the scene at the end of the frame, with time running again (the new panel is closed).
    void ResetButton();
    // Bound by authored controls; change nothing.
    void UpdateValues();
    void OptionChange(int option);

    // A label: the caption, a line break, then the value in the default float form ("2", "0.35").
    static std::string Label(const char* caption, float value);

    static void Reflect(platform::TypeBuilder<MirelControlPanel>& t);

protected:
    // Sets the sliders from the component: sensitivity, then damping, then inertia.
    void OnEnable() override;
    // Reads the sliders, writes them into the component and rewrites the labels.
    void Update() override;
};

}  // namespace Code
