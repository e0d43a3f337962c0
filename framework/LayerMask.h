#pragma once
// A set of the 32 scene-object layers, as one bit per layer. In data files either the bits as a
// whole number (5 = layers 0 and 2) or a list of layer numbers ([0, 2]).
#include <cstdint>

#include "platform/scene/FieldCodec.h"

namespace Mirel::SOCodes {

struct LayerMask {
    std::uint32_t value = 0;  // empty: no layer

    // Whether `layer` (0..31) is in the set; layers outside 0..31 never are.
    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer & 1u); }
    bool operator==(const LayerMask&) const = default;
};

}  // namespace Mirel::SOCodes

namespace platform {

template <>
struct FieldCodec<Mirel::SOCodes::LayerMask> {
    static void Read(const nlohmann::json& v, Mirel::SOCodes::LayerMask& out, LoadContext& ctx);
};

}  // namespace platform
