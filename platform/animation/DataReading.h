#pragma once
// Small helpers shared by the controller and clip readers: one JSON object, its allowed keys,
// required and optional values, each read at its own spot so that messages point at it.
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/scene/FieldCodec.h"

namespace platform::animdata {

// Fails unless `v` is an object whose keys are all in `allowed`.
inline void ExpectObject(const nlohmann::json& v, LoadContext& ctx, const char* what,
                         std::initializer_list<std::string_view> allowed) {
    if (!v.is_object()) ctx.Fail(std::string("expected ") + what + " (a JSON object), found " + JsonExcerpt(v));
    for (auto it = v.begin(); it != v.end(); ++it) {
        bool known = false;
        for (std::string_view k : allowed) known = known || k == it.key();
        if (known) continue;
        std::string list;
        for (std::string_view k : allowed) list += (list.empty() ? "" : ", ") + std::string(k);
        LoadScope s(ctx, it.key());
        ctx.Fail("unknown key \"" + it.key() + "\" of " + what + " (keys: " + list + ")");
    }
}

// Reads v[key] into `out` when present; returns whether it was.
template <class T>
bool Optional(const nlohmann::json& v, const char* key, T& out, LoadContext& ctx) {
    auto it = v.find(key);
    if (it == v.end()) return false;
    LoadScope s(ctx, key);
    FieldCodec<T>::Read(*it, out, ctx);
    return true;
}

// Reads v[key] into `out`; fails naming the key when it is missing.
template <class T>
void Required(const nlohmann::json& v, const char* key, T& out, LoadContext& ctx, const char* what) {
    if (!Optional(v, key, out, ctx)) ctx.Fail(std::string(what) + " needs \"" + key + "\"");
}

}  // namespace platform::animdata
