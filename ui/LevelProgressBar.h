#pragma once
// The level progress bar shown in play: how far the character has come from where it stood at
// the start of play to the finish line. The fill's right edge follows the progress.
#include "framework/DataBehaviour.h"
#include "framework/DataContainer.h"
#include "platform/scene/Registry.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Text.h"

namespace Code {

class LevelProgressBar : public Mirel::DataBehaviour<> {
public:
    platform::Ref<platform::Panel> panel;     // the bar's root, shown only in play
    platform::Ref<platform::RectLayout> fill;  // stretched from the left edge to the progress
    platform::Ref<platform::Text> fromText;    // this level's number, at the left end (optional)
    platform::Ref<platform::Text> toText;      // the next level's number, at the right end (optional)

    // From 0 at the start of play to 1 at the finish line.
    float progress() const { return progress_; }

    static void Reflect(platform::TypeBuilder<LevelProgressBar>& t);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Follows the character.
    void LateUpdate() override;

private:
    void StartGame(const Mirel::DataContainer& obj);
    void EndGame(const Mirel::DataContainer& obj);
    void Show(float progress);

    bool playing_ = false;
    float startZ_ = 0, finishZ_ = 0;
    float progress_ = 0;
};

}  // namespace Code
