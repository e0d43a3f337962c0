#pragma once
// The player character's two states.
#include <cstdint>

#include "platform/scene/FieldCodec.h"

namespace Code {

enum class PlayerState : std::int32_t {
    Walking = 0,  // RigidbodyMover advances the character every physics step
    Waiting = 1,  // the character holds its place; inside an enemy base it also aims its throws
};

}  // namespace Code

template <>
struct platform::EnumNames<Code::PlayerState> {
    static constexpr const char* names[] = {"Walking", "Waiting"};
};
