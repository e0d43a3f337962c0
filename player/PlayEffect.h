#pragma once
// Plays a particle effect through the scene's ParticleManager, with no parent. A scene without a
// manager gets an error line naming the caller instead of a crash, so the caller's own clean-up
// (destroying a ball, hiding the player) still happens.
#include "enemies/ParticleType.h"
#include "platform/core/Log.h"
#include "platform/core/Vector.h"

namespace Code {

void PlayEffect(ParticleType type, platform::Vector3 position, const platform::LogContext* caller);

}  // namespace Code
