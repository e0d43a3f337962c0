#include "framework/LayerMask.h"

#include <string>

namespace platform {

void FieldCodec<Mirel::SOCodes::LayerMask>::Read(const nlohmann::json& v, Mirel::SOCodes::LayerMask& out,
                                                 LoadContext& ctx) {
    if (v.is_number_integer()) {
        long long bits = v.get<long long>();
        if (bits < 0 || bits > 0xFFFFFFFFll) ctx.Fail("a layer mask as a number holds 32 bits (0..4294967295), found " + v.dump());
        out.value = static_cast<std::uint32_t>(bits);
        return;
    }
    if (!v.is_array()) ctx.Fail("expected a layer mask: a whole number of bits or a list of layer numbers, found " + v.dump());
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        LoadScope scope(ctx, std::to_string(i));
        if (!v[i].is_number_integer() || v[i].get<long long>() < 0 || v[i].get<long long>() > 31)
            ctx.Fail("expected a layer number from 0 to 31, found " + v[i].dump());
        bits |= 1u << v[i].get<int>();
    }
    out.value = bits;
}

}  // namespace platform
