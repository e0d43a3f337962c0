/*
 * Reads a colour from a hex string or a number list, giving alpha 1 when the data leaves it out.
 */
#include "platform/scene/FieldCodec.h"

#include <cstdlib>

namespace platform {

void FieldCodec<Color>::Read(const nlohmann::json& v, Color& out, LoadContext& ctx) {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        bool ok = !s.empty() && s[0] == '#' && (s.size() == 7 || s.size() == 9) &&
                  s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        // Fail never returns, so the slicing below can count on six or eight hex digits.
        if (!ok) ctx.Fail("expected a colour like \"#ff8800\" or \"#ff880080\", found " + JsonExcerpt(v));
        // Channel i starts at character 1 + 2 * i: in "#ff8800", channel 1 is "88", 136 / 255 or
        // about 0.53.
        auto channel = [&](int i) { return std::strtol(s.substr(1 + 2 * i, 2).c_str(), nullptr, 16) / 255.0f; };
        out = {channel(0), channel(1), channel(2), s.size() == 9 ? channel(3) : 1.0f};
        return;
    }
    if (!v.is_array() || (v.size() != 3 && v.size() != 4))
        ctx.Fail("expected a colour as [r, g, b], [r, g, b, a] or \"#rrggbb\", found " + JsonExcerpt(v));
    float c[4] = {1, 1, 1, 1};
    codec::Floats(v, ctx, c, v.size());
    out = {c[0], c[1], c[2], c[3]};
}

}  // namespace platform
