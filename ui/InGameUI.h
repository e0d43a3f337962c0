#pragma once
// The in-game display: shown during play, with the number of carried balls, which punches when
// the count changes.
#include "framework/DataBehaviour.h"
#include "framework/DataContainer.h"
#include "platform/ui/Panel.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"

namespace Code {

class InGameUI : public Mirel::DataBehaviour<> {
public:
    platform::Ref<platform::Panel> inGameUIPanel;  // the display's root
    platform::Ref<platform::Text> ballCountText;   // a world-space text

    // Raise EndGame won / failed (for authored bindings).
    void Win();
    void Fail();

    static void Reflect(platform::TypeBuilder<InGameUI>& t);

protected:
    // Subscribes to the bus and adds BallCountUpdate to the carrier's onBallCountUpdate (which
    // keeps it; a carrier missing at this moment is reported once and the count then only
    // follows the per-frame update).
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    // Stops a running punch: its completion calls back into this display.
    void OnDestroy() override;
    // Rewrites the count from the carrier's list.
    void Update() override;

private:
    void StartGame(const Mirel::DataContainer& obj);
    void EndGame(const Mirel::DataContainer& obj);
    // One punch at a time: changes that arrive while it runs don't start another.
    void BallCountUpdate();
    void ShowBallCount();

    bool bln = false;  // a punch is running
    platform::Tween punch_;  // the running punch, if any
    bool reportedMissingCarrier_ = false;
};

}  // namespace Code
