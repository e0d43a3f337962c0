#pragma once
// The first level's hand hint: from the start of play until the first throw, a hand on the
// screen shows the move over and over: press and hold (the balloon hangs and is pulled back),
// then let go (it flies). The label says which half is showing.
#include "framework/DataBehaviour.h"
#include "framework/DataContainer.h"
#include "platform/core/Vector.h"
#include "platform/scene/Registry.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Text.h"

namespace Code {

class PlayerController;

class HandHint : public Mirel::DataBehaviour<> {
public:
    platform::Ref<platform::Panel> panel;     // the hint's root
    platform::Ref<platform::RectLayout> hand;  // moved down while held, lifted on release
    platform::Ref<platform::RectLayout> ring;  // the touch mark, grown while held (optional)
    platform::Ref<platform::Text> label;
    int levelNo = 0;         // the saved level number that shows the hint (the first level)
    float pull = 140;        // how far the hand drags down while held, in canvas units
    float period = 1.8f;     // seconds of one hold-and-release
    float holdShare = 0.6f;  // the part of the period spent holding

    static constexpr const char* kHold = "HOLD";
    static constexpr const char* kRelease = "RELEASE";

    static void Reflect(platform::TypeBuilder<HandHint>& t);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void StartGame(const Mirel::DataContainer& obj);
    void EndGame(const Mirel::DataContainer& obj);
    void OnThrow();
    void Stop();
    void Pose(float phase);

    bool showing_ = false;
    float elapsed_ = 0;
    platform::Vector2 handMin_, handMax_;   // the authored place of the hand
    platform::Ref<PlayerController> player_;  // whose first throw ends the hint
};

}  // namespace Code
