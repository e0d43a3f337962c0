#pragma once
// The four contact moments a CollisionTrigger relays, by name (for data files and tools).
#include <cstdint>

#include "platform/scene/FieldCodec.h"

namespace Code::Utils {

enum class CollisionType : std::int32_t {
    CollisionEnter = 0,
    CollisionExit = 1,
    TriggerEnter = 2,
    TriggerExit = 3,
};

}  // namespace Code::Utils

namespace platform {
template <>
struct EnumNames<Code::Utils::CollisionType> {
    static constexpr const char* names[] = {"CollisionEnter", "CollisionExit", "TriggerEnter", "TriggerExit"};
};
}  // namespace platform
