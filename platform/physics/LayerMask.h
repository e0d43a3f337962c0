#pragma once
// A set of layers (0..31) as a bit mask: which colliders a query or a component looks at.
// In data files either the bit mask as a whole number or a list of layer numbers:
//   "layerMask": 256        "layerMask": [8, 9]
#include <cstdint>

#include "platform/scene/FieldCodec.h"

namespace platform {

struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int bits) : value(bits) {}
    constexpr operator int() const { return value; }

    static constexpr LayerMask Everything() { return LayerMask(~0); }
    static constexpr LayerMask Nothing() { return LayerMask(0); }
    // The mask holding just these layers.
    template <class... L>
    static constexpr LayerMask Of(L... layers) { return LayerMask(((1 << layers) | ... | 0)); }
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && (static_cast<std::uint32_t>(value) >> layer & 1u) != 0;
    }
};

template <>
struct FieldCodec<LayerMask> {
    static void Read(const nlohmann::json& v, LayerMask& out, LoadContext& ctx);
};

}  // namespace platform
