/*
 * Plays a looping hand gesture from a single phase number. The start event on the chosen level
 * begins it, Update turns elapsed time into a phase, and Pose places the hand, ring and label from
 * that. A throw, the end of the level or disabling the component all finish it through Stop.
 */
#include "ui/HandHint.h"

#include <algorithm>
#include <cmath>

#include "framework/LevelsData.h"
#include "framework/MirelEvents.h"
#include "platform/core/Time.h"
#include "player/PlayerController.h"

namespace Code {

using Mirel::MirelEvents;

void HandHint::Awake() {
    // Pose writes these saved offsets plus a shift; adding to the current offsets instead would
    // make the hand drift further each frame.
    handMin_ = hand->offsetMin;
    handMax_ = hand->offsetMax;
    panel->Hide();
}

void HandHint::OnEnable() {
    MirelEvents::OnStartGame.Subscribe(this, &HandHint::StartGame);
    MirelEvents::OnEndGame.Subscribe(this, &HandHint::EndGame);
}

void HandHint::OnDisable() {
    MirelEvents::OnStartGame.Unsubscribe(this, &HandHint::StartGame);
    MirelEvents::OnEndGame.Unsubscribe(this, &HandHint::EndGame);
    Stop();
}

void HandHint::StartGame(const Mirel::DataContainer&) {
    if (Data()->levelsData->LevelNo() != levelNo) return;
    PlayerController* player = PlayerController::Instance();
    if (!player) return;  // nobody to throw: nothing to teach
    player_ = platform::Ref<PlayerController>(player);
    player->onThrow.Subscribe(this, &HandHint::OnThrow);
    showing_ = true;
    elapsed_ = 0;
    // Posed before the panel is shown, so the pose left by an earlier run is never visible.
    Pose(0);
    panel->Show();
}

void HandHint::EndGame(const Mirel::DataContainer&) { Stop(); }

void HandHint::OnThrow() { Stop(); }

void HandHint::Stop() {
    // This comes before the showing check so the subscription is dropped in either case. Clearing
    // the reference makes repeated calls harmless, such as a disable after a throw.
    if (player_) player_->onThrow.Unsubscribe(this, &HandHint::OnThrow);
    player_ = {};
    if (!showing_) return;
    showing_ = false;
    panel->Hide();
}

void HandHint::Update() {
    if (!showing_) return;
    elapsed_ += platform::Time::deltaTime();
    // The remainder wraps time into a phase from 0 up to but not including 1: at 2.7 seconds with
    // a period of 1.8 it is 0.9 / 1.8 = 0.5. The period must not be zero.
    Pose(std::fmod(elapsed_, period) / period);
}

void HandHint::Pose(float phase) {
    // Holding: the hand presses, then drags down as the rope is pulled back. Released: it lifts
    // and glides back to where it pressed.
    bool holding = phase < holdShare;
    // The factor 1.4 finishes the drag early, so the hand rests at the bottom before release. With
    // a hold share of 0.6, phase 0.3 gives 0.7 and the full drag comes near phase 0.43; after
    // release, phase 0.8 is halfway back at 0.5.
    float drag = holding ? std::min(phase / holdShare * 1.4f, 1.0f) : 1 - (phase - holdShare) / (1 - holdShare);
    // Half a sine wave, zero at both ends and 40 in the middle. At phase 0.8 the shift is -140 *
    // 0.5 + 40 = -30.
    float lift = holding ? 0 : std::sin((phase - holdShare) / (1 - holdShare) * 3.14159265f) * 40;
    platform::Vector2 shift{0, -pull * drag + lift};
    // Both offsets take the same shift, which moves the hand without resizing it.
    hand->offsetMin = handMin_ + shift;
    hand->offsetMax = handMax_ + shift;
    // The ring grows from 0.6 to 1 with the drag; scale 0 hides it after release.
    if (ring) ring->transform().setLocalScale(platform::Vector3::one() * (holding ? 0.6f + 0.4f * drag : 0.0f));
    label->SetText(holding ? kHold : kRelease);
}

void HandHint::Reflect(platform::TypeBuilder<HandHint>& t) {
    t.Base<Mirel::DataBehaviour<>>()
        .Field("panel", &HandHint::panel)
        .Field("hand", &HandHint::hand)
        .Field("ring", &HandHint::ring)
        .Field("label", &HandHint::label)
        .Field("levelNo", &HandHint::levelNo)
        .Field("pull", &HandHint::pull)
        .Field("period", &HandHint::period)
        .Field("holdShare", &HandHint::holdShare);
}

}  // namespace Code
