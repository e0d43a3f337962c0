/*
 * Reads a layer mask from JSON, either as the finished bits or as a list of layer numbers that are
 * combined into bits.
 */
#include "framework/LayerMask.h"

#include <string>

namespace platform {

void FieldCodec<Mirel::SOCodes::LayerMask>::Read(const nlohmann::json& v, Mirel::SOCodes::LayerMask& out,
                                                 LoadContext& ctx) {
    if (v.is_number_integer()) {
        long long bits = 0;
        if (!codec::FitsInteger(v, 0, 0xFFFFFFFFll, bits))
            ctx.Fail("a layer mask as a number holds 32 bits (0..4294967295), found " + JsonExcerpt(v));
        out.value = static_cast<std::uint32_t>(bits);
        return;
    }
    // A number written as 5.0 also ends here, since the JSON library does not count it as an
    // integer.
    if (!v.is_array()) ctx.Fail("expected a layer mask: a whole number of bits or a list of layer numbers, found " + JsonExcerpt(v));
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        LoadScope scope(ctx, std::to_string(i));
        long long layer = 0;
        if (!codec::FitsInteger(v[i], 0, 31, layer))
            ctx.Fail("expected a layer number from 0 to 31, found " + JsonExcerpt(v[i]));
        // For [0, 2] this gives 1 | 4 = 5. A repeated layer changes nothing, and an empty list
        // leaves 0. The unsigned 1 keeps the shift by 31 well defined.
        bits |= 1u << layer;
    }
    out.value = bits;
}

}  // namespace platform
