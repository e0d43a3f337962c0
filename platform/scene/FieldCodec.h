#pragma once
// How each kind of field value is read from a data file. References to other objects are not
// set at once: the load context resolves them after the whole tree exists (two-phase loading).
#include <cmath>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/JsonText.h"
#include "platform/core/Math.h"
#include "platform/scene/Object.h"

namespace platform {

class SceneObject;
class Component;
class Prefab;

// What the loader knows while reading one file: where it is (for messages) and how to resolve.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // Stops the load with a message naming the file and the JSON pointer of the current spot.
    [[noreturn]] virtual void Fail(const std::string& what) = 0;
    // The JSON pointer of the value being read, e.g. "/children/0/components/1/speed".
    virtual std::string Pointer() const = 0;
    // Enters or leaves a key or an index of the current value (for messages).
    virtual void Push(std::string key) = 0;
    virtual void Pop() = 0;
    // Resolves {"ref": path, "component": type} inside the tree being built, after it is built.
    // `assign` gets the object (a SceneObject, or the component when a type is named) and
    // returns an empty string, or what is wrong with it.
    virtual void DeferRef(const nlohmann::json& ref, const std::string& wantType,
                          std::function<std::string(Object*)> assign) = 0;
    // Loads another template or an asset by resource path, now.
    virtual Prefab LoadPrefab(const std::string& path) = 0;
    virtual Object* LoadAsset(const std::string& path, const std::string& wantType) = 0;
};

// Scoped Push/Pop.
struct LoadScope {
    LoadScope(LoadContext& c, std::string key) : ctx(c) { ctx.Push(std::move(key)); }
    ~LoadScope() { ctx.Pop(); }
    LoadContext& ctx;
};

template <class T, class = void>
struct FieldCodec;  // specialised per value kind; an unsupported field type fails to compile

// Names for enum values in data files; specialise with a `static constexpr const char* names[]`.
template <class E>
struct EnumNames;

enum class ArgKind { None, Bool, Int, Float, Float2, Vector3, String };
// The fixed argument of an authored call.
struct AuthoredArg {
    bool b = false;
    int i = 0;
    float f = 0, f2 = 0;
    Vector3 v;
    std::string s;
};

// The largest magnitude a number in a data file may have: far beyond any distance, speed or
// force the game uses, and small enough that sums and products of such numbers stay finite.
inline constexpr double kMaxDataMagnitude = 1e6;

namespace codec {
// Whether `v` is a number a data file may hold (finite, within kMaxDataMagnitude); sets `out`.
inline bool FitsNumber(const nlohmann::json& v, float& out) {
    if (!v.is_number()) return false;
    double d = v.get<double>();
    if (!(std::abs(d) <= kMaxDataMagnitude)) return false;
    out = static_cast<float>(d);
    return true;
}
// Whether `v` is a whole number from lo to hi (64-bit and unsigned ones too, never wrapped).
inline bool FitsInteger(const nlohmann::json& v, long long lo, long long hi, long long& out) {
    if (!v.is_number_integer()) return false;
    if (v.is_number_unsigned()) {
        if (hi < 0 || v.get<std::uint64_t>() > static_cast<std::uint64_t>(hi)) return false;
        out = static_cast<long long>(v.get<std::uint64_t>());
        return out >= lo;
    }
    out = v.get<std::int64_t>();
    return out >= lo && out <= hi;
}
inline float Number(const nlohmann::json& v, LoadContext& ctx) {
    if (!v.is_number()) ctx.Fail("expected a number, found " + std::string(v.type_name()));
    float f = 0;
    if (!FitsNumber(v, f))
        ctx.Fail("the number " + JsonExcerpt(v) + " is out of range (numbers in data files run from -1000000 to 1000000)");
    return f;
}
inline long long Integer(const nlohmann::json& v, LoadContext& ctx, long long lo, long long hi) {
    if (!v.is_number_integer()) ctx.Fail("expected a whole number, found " + JsonExcerpt(v));
    long long n = 0;
    if (!FitsInteger(v, lo, hi, n))
        ctx.Fail("expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", found " +
                 JsonExcerpt(v));
    return n;
}
inline void Floats(const nlohmann::json& v, LoadContext& ctx, float* out, std::size_t n) {
    if (!v.is_array() || v.size() != n)
        ctx.Fail("expected a list of " + std::to_string(n) + " numbers, found " + JsonExcerpt(v));
    for (std::size_t i = 0; i < n; ++i) {
        LoadScope s(ctx, std::to_string(i));
        out[i] = Number(v[i], ctx);
    }
}
}  // namespace codec

template <>
struct FieldCodec<bool> {
    static void Read(const nlohmann::json& v, bool& out, LoadContext& ctx) {
        if (!v.is_boolean()) ctx.Fail("expected true or false, found " + JsonExcerpt(v));
        out = v.get<bool>();
    }
};
template <>
struct FieldCodec<int> {
    static void Read(const nlohmann::json& v, int& out, LoadContext& ctx) {
        out = static_cast<int>(codec::Integer(v, ctx, INT32_MIN, INT32_MAX));
    }
};
template <>
struct FieldCodec<float> {
    static void Read(const nlohmann::json& v, float& out, LoadContext& ctx) { out = codec::Number(v, ctx); }
};
template <>
struct FieldCodec<std::string> {
    static void Read(const nlohmann::json& v, std::string& out, LoadContext& ctx) {
        if (!v.is_string()) ctx.Fail("expected a string, found " + JsonExcerpt(v));
        out = v.get<std::string>();
    }
};
template <>
struct FieldCodec<Vector2> {
    static void Read(const nlohmann::json& v, Vector2& out, LoadContext& ctx) { codec::Floats(v, ctx, &out.x, 2); }
};
template <>
struct FieldCodec<Vector3> {
    static void Read(const nlohmann::json& v, Vector3& out, LoadContext& ctx) { codec::Floats(v, ctx, &out.x, 3); }
};
// Colours as [r, g, b] or [r, g, b, a] (0..1), or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
    static void Read(const nlohmann::json& v, Color& out, LoadContext& ctx);
};
// Rotations as Euler degrees [x, y, z].
template <>
struct FieldCodec<Quaternion> {
    static void Read(const nlohmann::json& v, Quaternion& out, LoadContext& ctx) {
        Vector3 e;
        codec::Floats(v, ctx, &e.x, 3);
        out = Quaternion::Euler(e);
    }
};
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(const nlohmann::json& v, E& out, LoadContext& ctx) {
        const auto& names = EnumNames<E>::names;
        int count = static_cast<int>(std::size(names));
        if (v.is_number_integer()) {
            out = static_cast<E>(codec::Integer(v, ctx, 0, count - 1));
            return;
        }
        if (v.is_string())
            for (int i = 0; i < count; ++i)
                if (v.get<std::string>() == names[i]) {
                    out = static_cast<E>(i);
                    return;
                }
        std::string list;
        for (int i = 0; i < count; ++i) list += (i ? ", " : "") + std::string(names[i]);
        ctx.Fail("expected one of " + list + ", found " + JsonExcerpt(v));
    }
};
template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(const nlohmann::json& v, std::vector<T>& out, LoadContext& ctx) {
        if (!v.is_array()) ctx.Fail("expected a list, found " + std::string(v.type_name()));
        out.clear();
        out.resize(v.size());  // element addresses stay put: deferred references write into them later
        for (std::size_t i = 0; i < v.size(); ++i) {
            LoadScope s(ctx, std::to_string(i));
            FieldCodec<T>::Read(v[i], out[i], ctx);
        }
    }
};

// How a field's value is kept for recycling and put back. Plain values are copied and assigned.
template <class M>
struct FreshValue {
    using Held = M;
    static Held Take(const M& m) { return m; }
    static void Put(M& m, const Held& h) { m = h; }
};
// References by address: a template names parts of its own tree (renewed with it when retired,
// so the old handles are dead by the time it comes back) or assets.
template <class T>
struct FreshValue<Ref<T>> {
    using Held = T*;
    static Held Take(const Ref<T>& m) { return m.get(); }
    static void Put(Ref<T>& m, Held h) {
        if (!h)
            m.reset();  // empty, not a dead handle (a joint tells the two apart)
        else if (m.get() != h)
            m = Ref<T>(h);  // a handle still alive on the same object stays as it is
    }
};
template <class E>
struct FreshValue<std::vector<E>> {
    using Held = std::vector<typename FreshValue<E>::Held>;
    static Held Take(const std::vector<E>& m) {
        Held h;
        h.reserve(m.size());
        for (const E& e : m) h.push_back(FreshValue<E>::Take(e));
        return h;
    }
    static void Put(std::vector<E>& m, const Held& h) {
        if constexpr (std::is_same_v<typename FreshValue<E>::Held, E>) {
            m = h;
        } else {
            m.resize(h.size());
            for (std::size_t i = 0; i < h.size(); ++i) FreshValue<E>::Put(m[i], h[i]);
        }
    }
};

// The registered type name of T for reference checks (defined where the registry is known).
template <class T>
std::string ReferenceTypeName();

// A reference to an object or component in the same tree ({"ref": "Body/Hand", "component": "X"})
// or to an asset ({"asset": "GameData"}); null is allowed and leaves the reference empty.
template <class T>
struct FieldCodec<Ref<T>> {
    static void Read(const nlohmann::json& v, Ref<T>& out, LoadContext& ctx) {
        out.reset();
        if (v.is_null()) return;
        if (!v.is_object()) ctx.Fail("expected a reference like {\"ref\": \"Path\"} or {\"asset\": \"Name\"}, found " + JsonExcerpt(v));
        if (v.contains("asset")) {
            if (!v["asset"].is_string()) ctx.Fail("\"asset\" must name a resource path");
            Object* o = ctx.LoadAsset(v["asset"].get<std::string>(), ReferenceTypeName<T>());
            T* t = dynamic_cast<T*>(o);
            if (!t) ctx.Fail("the asset \"" + v["asset"].get<std::string>() + "\" is not a " + ReferenceTypeName<T>());
            out = Ref<T>(t);
            return;
        }
        Ref<T>* slot = &out;
        ctx.DeferRef(v, ReferenceTypeName<T>(), [slot](Object* o) -> std::string {
            T* t = dynamic_cast<T*>(o);
            if (!t) return "the referenced object is not a " + ReferenceTypeName<T>();
            *slot = Ref<T>(t);
            return {};
        });
    }
};

}  // namespace platform
