#include "level_behaviours/Mover.h"

#include "framework/MirelEvents.h"
#include "platform/core/Time.h"
#include "platform/scene/Transform.h"
#include "platform/scene/Vicinity.h"

namespace Code::Utils {

void Mover::FixedUpdate() {
    if (Mirel::MirelEvents::gameState != GameState::Game) return;
    platform::Transform& t = transform();
    const platform::Vector3 at = slide_.Advance(t, motion, platform::Time::deltaTime());
    if (!platform::Vicinity::IsFar(at)) slide_.Write(t, at);
}

void Mover::Reflect(platform::TypeBuilder<Mover>& t) { t.Field("motion", &Mover::motion); }

}  // namespace Code::Utils
