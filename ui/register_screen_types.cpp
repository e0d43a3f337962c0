/*
 * Fills the given registry with UI component types, pairing each class with the string it is
 * registered under. The strings are the class names without their namespaces, though the classes
 * come from Code, Code::UIUtils and Mirel::Utils::UI.
 */
#include "ui/register_screen_types.h"

#include "platform/scene/Registry.h"
#include "ui/EndGameUI.h"
#include "ui/FailReason.h"
#include "ui/GlobalUI.h"
#include "ui/HandHint.h"
#include "ui/InGameUI.h"
#include "ui/LevelProgressBar.h"
#include "ui/MainMenuUI.h"
#include "ui/MirelButton.h"
#include "ui/MirelControlPanel.h"
#include "ui/PauseMenu.h"
#include "ui/SettingToggle.h"
#include "ui/PulseScale.h"
#include "ui/StarExtraTween.h"
#include "ui/StarTween.h"
#include "ui/StickKnob.h"
#include "ui/UiParticles.h"

// Because data files use these strings, a renamed class has to keep its old string unless the data
// changes too. With no namespace in the string, two classes that share a last name would ask for
// the same one.
void RegisterScreenTypes(platform::Registry& registry) {
    registry.AddComponent<Code::MainMenuUI>("MainMenuUI");
    registry.AddComponent<Code::InGameUI>("InGameUI");
    registry.AddComponent<Code::EndGameUI>("EndGameUI");
    registry.AddComponent<Code::GlobalUI>("GlobalUI");
    registry.AddComponent<Mirel::Utils::UI::MirelButton>("MirelButton");
    registry.AddComponent<Code::UIUtils::StarTween>("StarTween");
    registry.AddComponent<Code::UIUtils::StarExtraTween>("StarExtraTween");
    registry.AddComponent<Code::MirelControlPanel>("MirelControlPanel");
    registry.AddComponent<Code::UIUtils::PulseScale>("PulseScale");
    registry.AddComponent<Code::UIUtils::UiParticles>("UiParticles");
    registry.AddComponent<Code::PauseMenu>("PauseMenu");
    registry.AddComponent<Code::SettingToggle>("SettingToggle");
    registry.AddComponent<Code::LevelProgressBar>("LevelProgressBar");
    registry.AddComponent<Code::HandHint>("HandHint");
    registry.AddComponent<Code::FailReason>("FailReason");
    registry.AddComponent<Code::UIUtils::StickKnob>("StickKnob");
}
