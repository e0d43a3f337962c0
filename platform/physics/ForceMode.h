#pragma once
// How AddForce and its relatives read their vector.
#include "platform/scene/FieldCodec.h"

namespace platform {

enum class ForceMode {
    Force,           // mass * distance / time^2, spread over the coming step
    Impulse,         // mass * distance / time, at once
    VelocityChange,  // distance / time, at once, whatever the mass
    Acceleration,    // distance / time^2, over the coming step, whatever the mass
};

template <>
struct EnumNames<ForceMode> {
    static constexpr const char* names[] = {"Force", "Impulse", "VelocityChange", "Acceleration"};
};

}  // namespace platform
