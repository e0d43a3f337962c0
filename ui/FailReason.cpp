/*
 * Picks the headline for a lost level from the cause recorded on the carrier. The cause is read
 * once, inside the end event's handler, so it has to be set before that event is raised.
 */
#include "ui/FailReason.h"

#include "carrier/Transporter.h"
#include "framework/MirelEvents.h"

namespace Code {

using Mirel::MirelEvents;

void FailReason::OnEnable() { MirelEvents::OnEndGame.Subscribe(this, &FailReason::EndGame); }

void FailReason::OnDisable() { MirelEvents::OnEndGame.Unsubscribe(this, &FailReason::EndGame); }

void FailReason::EndGame(const Mirel::DataContainer& obj) {
    // A win leaves the headline as it was.
    if (Mirel::StateOf(obj)) return;
    Transporter* carrier = Transporter::Instance();
    // With no carrier in the scene the cause counts as None, which gives the plain headline
    // instead of a null access.
    switch (carrier ? carrier->lossCause : LossCause::None) {
        case LossCause::OutOfBalloons: text->SetText(outOfBalloons); break;
        case LossCause::EnemyBalls: text->SetText(enemyBalls); break;
        case LossCause::Obstacle: text->SetText(obstacle); break;
        case LossCause::None: text->SetText(other); break;
    }
}

void FailReason::Reflect(platform::TypeBuilder<FailReason>& t) {
    t.Base<Mirel::DataBehaviour<>>()
        .Field("text", &FailReason::text)
        .Field("outOfBalloons", &FailReason::outOfBalloons)
        .Field("enemyBalls", &FailReason::enemyBalls)
        .Field("obstacle", &FailReason::obstacle)
        .Field("other", &FailReason::other);
}

}  // namespace Code
