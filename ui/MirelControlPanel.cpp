#include "ui/MirelControlPanel.h"

#include <charconv>

#include "platform/core/Time.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace Code {

std::string MirelControlPanel::Label(const char* caption, float value) {
    // Shortest text that reads back as the same float, like the engine's default float form.
    char digits[32];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(caption) + std::string(digits, ec == std::errc() ? end : digits);
}

void MirelControlPanel::OnEnable() {
    sensitivitySlider->SetValue(targetTranslate->Sensitivity);
    dampingSlider->SetValue(targetTranslate->Damping);
    inertiaSlider->SetValue(targetTranslate->Inertia);
}

void MirelControlPanel::Update() {
    sensitivity = sensitivitySlider->value();
    damping = dampingSlider->value();
    inertia = inertiaSlider->value();
    platform::DragTranslate& target = *targetTranslate;
    target.Sensitivity = sensitivity;
    target.Damping = damping;
    target.Inertia = inertia;
    dampingText->SetText(Label("Damping: \n", damping));
    sensitivityText->SetText(Label("Senstvty: \n", sensitivity));
    inertiaText->SetText(Label("Inertia: \n", inertia));
}

void MirelControlPanel::PellinPanelClick() {
    gameObject().SetActive(true);
    platform::Time::setTimeScale(0);
}

void MirelControlPanel::CloseButton() {
    gameObject().SetActive(false);
    platform::Time::setTimeScale(1);
}

void MirelControlPanel::ResetButton() {
    // The new scene's panel starts closed, so nothing there would resume a paused game: its
    // fade-in and every timer would stand still behind a dark screen.
    platform::Time::setTimeScale(1);
    platform::Scene::Active()->RequestReload();
}

void MirelControlPanel::UpdateValues() {}

void MirelControlPanel::OptionChange(int) {}

void MirelControlPanel::Reflect(platform::TypeBuilder<MirelControlPanel>& t) {
    t.Base<Mirel::DataBehaviour<>>()
        .Field("targetTranslate", &MirelControlPanel::targetTranslate)
        .Field("sensitivity", &MirelControlPanel::sensitivity)
        .Field("damping", &MirelControlPanel::damping)
        .Field("inertia", &MirelControlPanel::inertia)
        .Field("sensitivitySlider", &MirelControlPanel::sensitivitySlider)
        .Field("dampingSlider", &MirelControlPanel::dampingSlider)
        .Field("inertiaSlider", &MirelControlPanel::inertiaSlider)
        .Field("sensitivityText", &MirelControlPanel::sensitivityText)
        .Field("inertiaText", &MirelControlPanel::inertiaText)
        .Field("dampingText", &MirelControlPanel::dampingText)
        .Method("PellinPanelClick", &MirelControlPanel::PellinPanelClick)
        .Method("CloseButton", &MirelControlPanel::CloseButton)
        .Method("ResetButton", &MirelControlPanel::ResetButton)
        .Method("UpdateValues", &MirelControlPanel::UpdateValues)
        .Method("OptionChange", &MirelControlPanel::OptionChange);
}

}  // namespace Code
