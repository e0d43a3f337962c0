/*
 * Reads a layer mask from JSON, choosing the form by the value's type and failing with an excerpt
 * on any other.
 */
#include "platform/physics/LayerMask.h"

namespace platform {

void FieldCodec<LayerMask>::Read(const nlohmann::json& v, LayerMask& out, LoadContext& ctx) {
    if (v.is_number_integer()) {
        // Bit masks are written signed (-1 = every layer) or unsigned (4294967295).
        long long n = codec::Integer(v, ctx, INT32_MIN, UINT32_MAX);
        // Going through uint32_t keeps the bit pattern, so 4294967295 and -1 both end as -1.
        out.value = static_cast<int>(static_cast<std::uint32_t>(n));
        return;
    }
    if (v.is_array()) {
        std::uint32_t bits = 0;
        for (std::size_t i = 0; i < v.size(); ++i) {
            LoadScope s(ctx, std::to_string(i));
            long long layer = 0;
            if (!codec::FitsInteger(v[i], 0, 31, layer)) ctx.Fail("expected a layer number 0..31, found " + JsonExcerpt(v[i]));
            // [8, 9] gives 256 | 512 = 768; a repeated layer changes nothing.
            bits |= 1u << layer;
        }
        out.value = static_cast<int>(bits);
        return;
    }
    ctx.Fail("expected a layer mask (a bit mask number or a list of layer numbers), found " + JsonExcerpt(v));
}

}  // namespace platform
