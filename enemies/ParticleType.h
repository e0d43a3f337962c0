#pragma once
// The kinds of short-lived effect the ParticleManager plays. Stored as a number; data files may
// also name the kind ("BigEdxplosion").
#include "platform/scene/FieldCodec.h"

namespace Code {

enum class ParticleType : int {
    BalloonPop = 0,     // a ball or a ball pickup bursting
    Explosion = 1,      // an enemy ball going off on contact
    BigEdxplosion = 2,  // an enemy or the player character being destroyed
};

// The kind's name ("BalloonPop"), for messages.
const char* ToString(ParticleType type);

}  // namespace Code

template <>
struct platform::EnumNames<Code::ParticleType> {
    static constexpr const char* names[] = {"BalloonPop", "Explosion", "BigEdxplosion"};
};
