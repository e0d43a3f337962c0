/*
 * Reads a set of frozen axes from JSON. Read picks the form by JSON type: an integer is taken as
 * the bit mask itself, an array is combined entry by entry, and everything else goes to ByName,
 * which looks it up in kNames or reports a failure through the LoadContext.
 */
#include "platform/physics/RigidbodyConstraints.h"

#include <string_view>

namespace platform {
namespace {

struct Named {
    const char* name;
    RigidbodyConstraints value;
};
// Matching is exact, so letter case counts; the failure message lists the names in this order.
constexpr Named kNames[] = {
    {"None", RigidbodyConstraints::None},
    {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
    {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
    {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
    {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
    {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
    {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
    {"FreezePosition", RigidbodyConstraints::FreezePosition},
    {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
    {"FreezeAll", RigidbodyConstraints::FreezeAll},
};

RigidbodyConstraints ByName(const nlohmann::json& v, LoadContext& ctx) {
    if (v.is_string())
        for (const Named& n : kNames)
            if (v.get<std::string>() == n.name) return n.value;
    std::string list;
    for (const Named& n : kNames) list += (list.empty() ? "" : ", ") + std::string(n.name);
    ctx.Fail("expected one of " + list + ", found " + JsonExcerpt(v));
    return RigidbodyConstraints::None;
}

}  // namespace

void FieldCodec<RigidbodyConstraints, void>::Read(const nlohmann::json& v, RigidbodyConstraints& out, LoadContext& ctx) {
    if (v.is_number_integer()) {
        int n = static_cast<int>(codec::Integer(v, ctx, 0, static_cast<int>(RigidbodyConstraints::FreezeAll)));
        // Bit 0 belongs to no flag, so 1 lies between 0 and FreezeAll (126) and still needs this
        // test.
        if ((n & ~static_cast<int>(RigidbodyConstraints::FreezeAll)) != 0) ctx.Fail("not a constraints mask: " + JsonExcerpt(v));
        out = static_cast<RigidbodyConstraints>(n);
        return;
    }
    if (v.is_array()) {
        // An empty list freezes nothing and a repeated name changes nothing; FreezePositionX (2)
        // with FreezeRotationX (16) gives 18.
        RigidbodyConstraints all = RigidbodyConstraints::None;
        for (std::size_t i = 0; i < v.size(); ++i) {
            LoadScope s(ctx, std::to_string(i));
            all = all | ByName(v[i], ctx);
        }
        out = all;
        return;
    }
    out = ByName(v, ctx);
}

}  // namespace platform
