/*
 * Gates a TimedSlide on the game phase, for moving and for dormant counting alike.
 */
#include "level_behaviours/Mover.h"

#include "framework/MirelEvents.h"
#include "platform/core/Time.h"
#include "platform/scene/Transform.h"

namespace Code::Utils {

void Mover::FixedUpdate() {
    if (Mirel::MirelEvents::gameState != GameState::Game) return;
    slide_.Follow(transform(), motion, platform::Time::deltaTime());
}

void Mover::Doze() {
    // Same gate as FixedUpdate: without it a dozing object would gather time while an awake one
    // stands still.
    if (Mirel::MirelEvents::gameState != GameState::Game) return;
    slide_.Count(transform(), motion, platform::Time::deltaTime());
}

void Mover::Reflect(platform::TypeBuilder<Mover>& t) { t.Field("motion", &Mover::motion); }

}  // namespace Code::Utils
