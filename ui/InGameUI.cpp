/*
 * Shows the number of carried balls during play and makes it pop when the carrier reports a
 * change. The text is written from two places: each frame by Update, and at once by the change
 * callback, which also starts the punch. The callback and the punch's completion share a flag that
 * keeps punches from overlapping.
 */
#include "ui/InGameUI.h"

#include <string>

#include "carrier/Transporter.h"
#include "framework/MirelEvents.h"
#include "platform/core/Log.h"
#include "platform/tween/Tweening.h"

namespace Code {

using Mirel::MirelEvents;

void InGameUI::OnEnable() {
    MirelEvents::OnStartGame.Subscribe(this, &InGameUI::StartGame);
    MirelEvents::OnEndGame.Subscribe(this, &InGameUI::EndGame);
    if (Transporter* carrier = Transporter::Instance()) {
        // The carrier stores this callback and may outlive the display, so the reference is
        // checked before the call.
        carrier->onBallCountUpdate += [self = platform::Ref<InGameUI>(this)] {
            if (self) self->BallCountUpdate();
        };
    } else if (!reportedMissingCarrier_) {
        // The display can be enabled many times; the flag keeps the error from being logged on
        // each one.
        reportedMissingCarrier_ = true;
        platform::Log::Error("InGameUI: no Transporter in the scene when the display became active; the ball count "
                             "will not punch on changes",
                             this);
    }
}

void InGameUI::OnDisable() {
    MirelEvents::OnStartGame.Unsubscribe(this, &InGameUI::StartGame);
    MirelEvents::OnEndGame.Unsubscribe(this, &InGameUI::EndGame);
}

void InGameUI::Start() { inGameUIPanel->Hide(); }

void InGameUI::Update() { ShowBallCount(); }

void InGameUI::ShowBallCount() {
    // Without a carrier the text keeps its last number.
    if (Transporter* carrier = Transporter::Instance())
        ballCountText->SetText(std::to_string(carrier->currenBalls.size()));
}

void InGameUI::StartGame(const Mirel::DataContainer&) { inGameUIPanel->Show(); }

void InGameUI::EndGame(const Mirel::DataContainer&) { inGameUIPanel->Hide(); }

void InGameUI::BallCountUpdate() {
    // A change during a punch loses only its animation, since Update still writes the new number.
    if (bln) return;
    bln = true;
    ShowBallCount();
    platform::Transform& text = ballCountText->transform();
    // The punch swings around the scale it starts from, so that has to be exactly one.
    text.setLocalScale(platform::Vector3::one());
    // The completion holds only `this` (the punch dies with the display), so it is kept in the
    // callable itself and a punch takes nothing from the heap for it.
    punch_ = platform::PunchScale(text, {0.25f, 0.25f, 0.25f}, 0.1f, 10, 1.0f);
    punch_.OnComplete([this] {
        // Puts the scale back to exactly one, if the text still exists. Clearing the flag below is
        // what allows the next punch.
        if (ballCountText) ballCountText->transform().setLocalScale(platform::Vector3::one());
        bln = false;
    });
}

void InGameUI::OnDestroy() {
    if (punch_.IsActive()) punch_.Kill();
}

// The state entry is what listeners read to tell a win from a loss; the end screen chooses its
// group by it.
void InGameUI::Win() { MirelEvents::EndGame(Mirel::DataContainer().Add(Mirel::kStateKey, true)); }

void InGameUI::Fail() { MirelEvents::EndGame(Mirel::DataContainer().Add(Mirel::kStateKey, false)); }

void InGameUI::Reflect(platform::TypeBuilder<InGameUI>& t) {
    t.Base<Mirel::DataBehaviour<>>()
        .Field("inGameUIPanel", &InGameUI::inGameUIPanel, platform::kRequired)
        .Field("ballCountText", &InGameUI::ballCountText, platform::kRequired)
        .Method("Win", &InGameUI::Win)
        .Method("Fail", &InGameUI::Fail);
}

}  // namespace Code
