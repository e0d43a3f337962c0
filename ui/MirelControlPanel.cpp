#include "ui/MirelControlPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/core/Time.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace Code {

namespace {

// The shortest text that reads back as the same float, like the engine's default float form:
// plain digits for everyday sizes, an exponent only for the very large and very small. (Made by
// hand: not every standard library the game builds with has float std::to_chars.)
std::string ShortestFloat(float value) {
    if (!std::isfinite(value) || value == 0) return value == 0 ? "0" : std::to_string(value);
    char text[48];
    int digits = 1;
    for (; digits < 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(static_cast<double>(std::strtof(text, nullptr))))));
    if (exponent < -5 || exponent >= 7)
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    else
        std::snprintf(text, sizeof text, "%.*f", std::max(0, digits - 1 - exponent), static_cast<double>(value));
    return text;
}

}  // namespace

std::string MirelControlPanel::Label(const char* caption, float value) { return std::string(caption) + ShortestFloat(value); }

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
