#include "platform/physics/LayerMask.h"

namespace platform {

void FieldCodec<LayerMask>::Read(const nlohmann::json& v, LayerMask& out, LoadContext& ctx) {
    if (v.is_number_integer()) {
        long long n = v.get<long long>();
        // Bit masks are written signed (-1 = every layer) or unsigned (4294967295).
        if (n < INT32_MIN || n > UINT32_MAX) ctx.Fail("layer mask out of range: " + v.dump());
        out.value = static_cast<int>(static_cast<std::uint32_t>(n));
        return;
    }
    if (v.is_array()) {
        std::uint32_t bits = 0;
        for (std::size_t i = 0; i < v.size(); ++i) {
            LoadScope s(ctx, std::to_string(i));
            if (!v[i].is_number_integer() || v[i].get<long long>() < 0 || v[i].get<long long>() > 31)
                ctx.Fail("expected a layer number 0..31, found " + v[i].dump());
            bits |= 1u << v[i].get<int>();
        }
        out.value = static_cast<int>(bits);
        return;
    }
    ctx.Fail("expected a layer mask (a bit mask number or a list of layer numbers), found " + v.dump());
}

}  // namespace platform
