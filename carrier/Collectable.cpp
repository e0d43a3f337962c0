#include "carrier/Collectable.h"

#include "carrier/Transporter.h"
#include "platform/core/Random.h"
#include "platform/effects/FeedbackPlayer.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweening.h"
#include "player/PlayEffect.h"

namespace Code {

using platform::Vector3;

bool Collectable::GoToTransporter(bool isQuick) {
    // Two balls may touch the pickup in one step, or while it flies: it is carried once.
    if (collected_) return false;
    Transporter* carrier = Transporter::Instance();
    if (!carrier) throw platform::MissingReferenceError("no Transporter in the scene to carry the pickup");
    platform::Transform& self = transform();
    platform::Transform& holder = carrier->transform();

    // The place is asked for before the pickup counts, so that a full carrier can refuse it.
    const auto place = carrier->GetLocalPosition();
    if (!place) return false;
    collected_ = true;
    place_ = place;

    if (isQuick) {
        platform::ScaleTo(self, 0.2f, 0.01f);
        self.SetParent(&holder, true);
        self.setLocalPosition(*place);
        carrier->Collect(*this);
    } else {
        carrier->Collect(*this);
        platform::ScaleTo(self, 0.2f, 1.0f);
        self.SetParent(&holder, true);
        const Vector3 lifted = self.position() + Vector3{0, 1, 0};
        platform::LocalMoveBy(self, holder.InverseTransformPoint(lifted), 0.5f);
        platform::LocalMoveTo(self, *place, 0.5f)
            .SetDelay(platform::Random::Range(0.1f, 0.3f))
            .OnComplete([this] { platform::PunchScale(transform(), {0.2f, 0.2f, 0.2f}, 0.2f, 10, 1.0f); });
    }
    // Carried balls no longer take part in contacts.
    if (auto* collider = GetComponent<platform::Collider>()) collider->setEnabled(false);
    return true;
}

void Collectable::WarmPools(platform::Scene&) {
    gameObject().ReserveComponentRoom(1);
    // Its flight to the carrier, made with the level: a scale, a lift, a move to its place and
    // the punch on arrival.
    platform::ReserveTransformTweens(2);
    platform::ReserveMoveByTweens(1);
    platform::ReservePunchTweens(1);
    platform::Tweens::Main().Reserve(4);
}

void Collectable::OnTriggerEnter(platform::Collider& other) {
    if (!other.gameObject().CompareTag("Ball")) return;
    if (!GoToTransporter(false)) return;  // a full carrier leaves the pickup in place, unpopped
    PlayEffect(ParticleType::BalloonPop, transform().position(), this);
    if (collectFeedback) collectFeedback->Play();
}

void Collectable::Reflect(platform::TypeBuilder<Collectable>& t) {
    t.Field("collectFeedback", &Collectable::collectFeedback);
}

}  // namespace Code
