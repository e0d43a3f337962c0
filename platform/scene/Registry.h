#pragma once
// Reflection: every component and asset type registers once, by name, with the fields the
// template loader may set and the methods authored events may call.
//
//   void Obstacle::Reflect(platform::TypeBuilder<Obstacle>& t) {
//       t.Field("normalGo", &Obstacle::normalGo).Method("Break", &Obstacle::Break);
//   }
//   registry.AddComponent<Obstacle>("Obstacle");
#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Object.h"

namespace platform {

class Component;

// A copy of one registered field of one instance, taken when a pool takes the instance in
// (ScenePool); Restore writes it back into that same field. Values are assigned into the room
// the field already has, so restoring takes nothing from the heap.
class FieldCopy {
public:
    virtual ~FieldCopy() = default;
    virtual void Restore() const = 0;
};

// The copies of an instance's fields. Plain values (numbers, vectors, colours, switches) are
// kept as bytes and written back in runs, neighbours in one go; the others each through their
// FieldCopy, after the plain ones (so a setter sees the rest as authored).
class FieldCopies {
public:
    void AddPlain(void* at, const void* value, std::size_t size);
    void Add(std::unique_ptr<FieldCopy> copy) { others_.push_back(std::move(copy)); }
    void Restore() const;
    bool empty() const { return runs_.empty() && others_.empty(); }

private:
    struct Run {
        unsigned char* at;
        std::size_t from, size;  // in bytes_
    };
    std::vector<Run> runs_;
    std::vector<unsigned char> bytes_;
    std::vector<std::unique_ptr<FieldCopy>> others_;
};

// One reflected field: reads its JSON value into an instance (references are deferred to `ctx`).
// `self` points at the instance as the registered type (see TypeInfo::self).
struct FieldInfo {
    std::string name;
    std::function<void(void* self, const nlohmann::json& value, LoadContext& ctx)> read;
    // Run once the whole owner is read (present or not in the file): fails on a required value
    // left empty, and looks inside embedded records for theirs.
    std::function<void(const void* self, LoadContext& ctx)> check;
    // Keeps the field's value in `self` now, to be put back later (see FieldCopies).
    std::function<void(void* self, FieldCopies& into)> copy;
};

// The values a numeric field may take (every number, or every element of a vector or list),
// declared with the field: `.Field("count", &ParticleSystem::count, platform::Range{0, 1000})`.
struct Range {
    double min, max;
};
// A reference, template or text the game cannot do without: absent, null or empty is refused
// (in a list: a null element). For components this is checked on the file that holds them.
struct RequiredTag {};
inline constexpr RequiredTag kRequired{};

struct TypeInfo;
template <class T>
class TypeBuilder;
template <class T>
const TypeInfo& RecordInfo();
// Plain records (embedded tuning blocks and the like) read field by field from a JSON object.
template <class T>
concept ReflectedRecord = !std::is_base_of_v<Object, T> && requires(TypeBuilder<T>& b) { T::Reflect(b); };

// Runs the checks of every field of `info` on `self` (see FieldInfo::check).
void CheckFields(const TypeInfo& info, const void* self, LoadContext& ctx);

namespace fieldrules {
std::string Show(double x);
template <class M>
void InRange(const M& m, Range r, LoadContext& ctx) {
    if constexpr (std::is_arithmetic_v<M>) {
        // Bounds in the field's own type: 0.01 read into a float is a hair below 0.01.
        if (!(m >= static_cast<M>(r.min) && m <= static_cast<M>(r.max)))
            ctx.Fail("expected a number from " + Show(r.min) + " to " + Show(r.max) + ", found " + Show(m));
    } else if constexpr (std::is_same_v<M, Vector2> || std::is_same_v<M, Vector3>) {
        auto one = [&](const char* index, float v) {
            LoadScope s(ctx, index);
            InRange(v, r, ctx);
        };
        one("0", m.x);
        one("1", m.y);
        if constexpr (std::is_same_v<M, Vector3>) one("2", m.z);
    } else {
        for (std::size_t i = 0; i < m.size(); ++i) {
            LoadScope s(ctx, std::to_string(i));
            InRange(m[i], r, ctx);
        }
    }
}
// Text: not empty. A list: every element set (an empty list is allowed). Otherwise: the
// reference or template is set.
template <class M>
bool IsSet(const M& m) {
    if constexpr (std::is_same_v<M, std::string>) return !m.empty();
    else if constexpr (requires { m.begin(); m.end(); }) {
        for (const auto& e : m)
            if (!IsSet(e)) return false;
        return true;
    } else return static_cast<bool>(m);
}
}  // namespace fieldrules

// Where a polymorphic record (a feedback effect) keeps its registered fields: the type it was
// registered as, and itself as a pointer to that type.
struct RecordFields {
    const TypeInfo& info;
    void* self;
};
void CopyFields(const TypeInfo& info, void* self, FieldCopies& into);
inline void RestoreFields(const FieldCopies& copies) { copies.Restore(); }
// An owned record: its own fields are kept and put back where it is (it stays its owner's for
// good; one replaced in play is left as it is).
template <class T>
    requires requires(T& t) { { t.Fields() } -> std::same_as<RecordFields>; }
struct FreshValue<std::unique_ptr<T>> {
    struct Held {
        const T* at = nullptr;
        FieldCopies fields;
    };
    static Held Take(const std::unique_ptr<T>& m) {
        Held h;
        h.at = m.get();
        if (m) {
            RecordFields f = m->Fields();
            CopyFields(f.info, f.self, h.fields);
        }
        return h;
    }
    static void Put(std::unique_ptr<T>& m, const Held& h) {
        if (m && m.get() == h.at) RestoreFields(h.fields);
    }
};

namespace detail {
template <class M>
void CopyOf(M& field, FieldCopies& into) {
    if constexpr (std::is_trivially_copyable_v<M> && std::is_same_v<typename FreshValue<M>::Held, M>) {
        into.AddPlain(&field, &field, sizeof(M));
    } else {
        struct Copy final : FieldCopy {
            explicit Copy(M& f) : field(f), held(FreshValue<M>::Take(f)) {}
            void Restore() const override { FreshValue<M>::Put(field, held); }
            M& field;
            typename FreshValue<M>::Held held;
        };
        into.Add(std::make_unique<Copy>(field));
    }
}
// A property: read through its getter, put back through its setter.
template <class T, class G, class V>
void CopyOf(T& owner, G (T::*getter)() const, void (T::*setter)(V), FieldCopies& into) {
    using Plain = std::remove_cvref_t<V>;
    struct Copy final : FieldCopy {
        Copy(T& o, void (T::*s)(V), Plain v) : owner(o), setter(s), held(std::move(v)) {}
        void Restore() const override { (owner.*setter)(held); }
        T& owner;
        void (T::*setter)(V);
        Plain held;
    };
    into.Add(std::make_unique<Copy>(owner, setter, (owner.*getter)()));
}
}  // namespace detail

// One method callable from authored events, with an optional fixed argument.
struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(void* self, const AuthoredArg& arg)> call;
};

struct TypeInfo {
    std::string name;
    bool isComponent = false;
    bool isStatic = false;  // a class of static operations only: nothing to create, no fields
    std::function<std::unique_ptr<Object>()> create;
    std::function<bool(const Object&)> isInstance;
    std::function<void*(Object&)> self;  // the object as a pointer to the registered type
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* FindField(std::string_view n) const;
    const MethodInfo* FindMethod(std::string_view n) const;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M>
    TypeBuilder& Field(const char* name, M T::*member) {
        AddField(name, [member](void* self, const nlohmann::json& v, LoadContext& ctx) {
                                    FieldCodec<M>::Read(v, static_cast<T*>(self)->*member, ctx);
                                });
        Copied(member);
        if constexpr (ReflectedRecord<M>)
            info_.fields.back().check = [member](const void* self, LoadContext& ctx) {
                CheckFields(RecordInfo<M>(), &(static_cast<const T*>(self)->*member), ctx);
            };
        return *this;
    }
    // A numeric field (or a vector or list of numbers) that must stay within `range`.
    template <class M>
    TypeBuilder& Field(const char* name, M T::*member, Range range) {
        AddField(name, [member, range](void* self, const nlohmann::json& v, LoadContext& ctx) {
                                    M& m = static_cast<T*>(self)->*member;
                                    FieldCodec<M>::Read(v, m, ctx);
                                    fieldrules::InRange(m, range, ctx);
                                });
        Copied(member);
        return *this;
    }
    // A field that must be given and not left empty (a null reference, an empty list or text).
    template <class M>
    TypeBuilder& Field(const char* name, M T::*member, RequiredTag) {
        Field(name, member);
        info_.fields.back().check = [member](const void* self, LoadContext& ctx) {
            if (!fieldrules::IsSet(static_cast<const T*>(self)->*member))
                ctx.Fail(requires(const M& m) { m.begin(); } && !std::is_same_v<M, std::string>
                             ? "every entry of this list must be set: the game needs them"
                             : "this cannot be left empty: the game needs it");
        };
        return *this;
    }
    // A field set through a setter (for properties with side effects); the getter reads it
    // back for recycling.
    template <class G, class V>
    TypeBuilder& Property(const char* name, G (T::*getter)() const, void (T::*setter)(V)) {
        using Plain = std::remove_cvref_t<V>;
        AddField(name, [setter](void* self, const nlohmann::json& v, LoadContext& ctx) {
                                    Plain value{};
                                    FieldCodec<Plain>::Read(v, value, ctx);
                                    (static_cast<T*>(self)->*setter)(value);
                                });
        CopiedProperty(getter, setter);
        return *this;
    }
    template <class G, class V>
    TypeBuilder& Property(const char* name, G (T::*getter)() const, void (T::*setter)(V), Range range) {
        using Plain = std::remove_cvref_t<V>;
        AddField(name, [setter, range](void* self, const nlohmann::json& v, LoadContext& ctx) {
            Plain value{};
            FieldCodec<Plain>::Read(v, value, ctx);
            fieldrules::InRange(value, range, ctx);
            (static_cast<T*>(self)->*setter)(value);
        });
        CopiedProperty(getter, setter);
        return *this;
    }
    TypeBuilder& Method(const char* name, void (T::*m)()) {
        info_.methods.push_back({name, ArgKind::None, [m](void* self, const AuthoredArg&) { (static_cast<T*>(self)->*m)(); }});
        return *this;
    }
    TypeBuilder& Method(const char* name, void (T::*m)(bool)) {
        info_.methods.push_back({name, ArgKind::Bool, [m](void* self, const AuthoredArg& a) { (static_cast<T*>(self)->*m)(a.b); }});
        return *this;
    }
    TypeBuilder& Method(const char* name, void (T::*m)(int)) {
        info_.methods.push_back({name, ArgKind::Int, [m](void* self, const AuthoredArg& a) { (static_cast<T*>(self)->*m)(a.i); }});
        return *this;
    }
    TypeBuilder& Method(const char* name, void (T::*m)(float)) {
        info_.methods.push_back({name, ArgKind::Float, [m](void* self, const AuthoredArg& a) { (static_cast<T*>(self)->*m)(a.f); }});
        return *this;
    }
    TypeBuilder& Method(const char* name, void (T::*m)(float, float)) {
        info_.methods.push_back({name, ArgKind::Float2, [m](void* self, const AuthoredArg& a) { (static_cast<T*>(self)->*m)(a.f, a.f2); }});
        return *this;
    }
    TypeBuilder& Method(const char* name, void (T::*m)(Vector3)) {
        info_.methods.push_back({name, ArgKind::Vector3, [m](void* self, const AuthoredArg& a) { (static_cast<T*>(self)->*m)(a.v); }});
        return *this;
    }
    TypeBuilder& Method(const char* name, void (T::*m)(std::string)) {
        info_.methods.push_back({name, ArgKind::String, [m](void* self, const AuthoredArg& a) { (static_cast<T*>(self)->*m)(a.s); }});
        return *this;
    }
    // Inherit the fields and methods registered for a base type.
    template <class B>
    TypeBuilder& Base();

private:
    template <class M>
    void Copied(M T::*member) {
        info_.fields.back().copy = [member](void* self, FieldCopies& into) { detail::CopyOf(static_cast<T*>(self)->*member, into); };
    }
    template <class G, class V>
    void CopiedProperty(G (T::*getter)() const, void (T::*setter)(V)) {
        info_.fields.back().copy = [getter, setter](void* self, FieldCopies& into) {
            detail::CopyOf(*static_cast<T*>(self), getter, setter, into);
        };
    }
    FieldInfo& AddField(std::string name, decltype(FieldInfo::read) read) {
        FieldInfo& f = info_.fields.emplace_back();
        f.name = std::move(name);
        f.read = std::move(read);
        return f;
    }
    TypeInfo& info_;
};

// The operations of a class that has only static ones, for authored calls written as
// {"target": {"static": "Name"}, "method": ..., "arg": ...}.
class StaticsBuilder {
public:
    explicit StaticsBuilder(TypeInfo& info) : info_(info) {}
    StaticsBuilder& Method(const char* name, void (*f)()) {
        info_.methods.push_back({name, ArgKind::None, [f](void*, const AuthoredArg&) { f(); }});
        return *this;
    }
    StaticsBuilder& Method(const char* name, void (*f)(bool)) {
        info_.methods.push_back({name, ArgKind::Bool, [f](void*, const AuthoredArg& a) { f(a.b); }});
        return *this;
    }

private:
    TypeInfo& info_;
};

class Registry {
public:
    // The process-wide registry that the template loader and authored events consult.
    static Registry& Global();

    template <class T>
    void AddComponent(const char* name) { Add<T>(name, true); }
    template <class T>
    void AddAsset(const char* name) { Add<T>(name, false); }
    // A class of static operations; the builder names them.
    StaticsBuilder AddStatics(const char* name);

    const TypeInfo* Find(std::string_view name) const;
    // The most derived registered type of an object.
    const TypeInfo* TypeOf(const Object& obj) const;
    // The type an object was registered as itself (not one it derives from), or nullptr.
    const TypeInfo* ExactTypeOf(const Object& obj) const;
    template <class T>
    const TypeInfo* Info() const {
        auto it = byType_.find(typeid(T).name());
        return it == byType_.end() ? nullptr : it->second;
    }
    std::vector<std::string> Names() const;

private:
    template <class T>
    void Add(const char* name, bool isComponent) {
        auto info = std::make_unique<TypeInfo>();
        info->name = name;
        info->isComponent = isComponent;
        info->create = [] {
            if constexpr (std::is_base_of_v<Component, T>)
                return std::unique_ptr<Object>(WithMoments(new T()));
            else
                return std::unique_ptr<Object>(new T());
        };
        info->isInstance = [](const Object& o) { return dynamic_cast<const T*>(&o) != nullptr; };
        info->self = [](Object& o) -> void* { return static_cast<T*>(&o); };
        TypeInfo* raw = info.get();
        types_[name] = std::move(info);
        byType_[typeid(T).name()] = raw;
        TypeBuilder<T> builder(*raw);
        T::Reflect(builder);
    }
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> types_;
    std::map<std::string, TypeInfo*, std::less<>> byType_;
};

template <class T>
template <class B>
TypeBuilder<T>& TypeBuilder<T>::Base() {
    static_assert(std::is_base_of_v<B, T>);
    TypeInfo inherited;
    TypeBuilder<B> b(inherited);
    B::Reflect(b);
    for (auto& f : inherited.fields) {
        AddField(f.name, [r = f.read](void* self, const nlohmann::json& v, LoadContext& ctx) {
                                    r(static_cast<B*>(static_cast<T*>(self)), v, ctx);
                                });
        if (f.check)
            info_.fields.back().check = [c = f.check](const void* self, LoadContext& ctx) {
                c(static_cast<const B*>(static_cast<const T*>(self)), ctx);
            };
        if (f.copy)
            info_.fields.back().copy = [c = f.copy](void* self, FieldCopies& into) {
                c(static_cast<B*>(static_cast<T*>(self)), into);
            };
    }
    for (auto& m : inherited.methods)
        info_.methods.push_back({m.name, m.arg, [c = m.call](void* self, const AuthoredArg& a) {
                                     c(static_cast<B*>(static_cast<T*>(self)), a);
                                 }});
    return *this;
}

// The fields of a plain record type (one that is not an engine object), built once from T::Reflect.
template <class T>
const TypeInfo& RecordInfo() {
    static const TypeInfo info = [] {
        TypeInfo i;
        TypeBuilder<T> b(i);
        T::Reflect(b);
        return i;
    }();
    return info;
}
// What a polymorphic record's Fields() returns: `FieldsOf(*this)` in the registered type.
template <class T>
RecordFields FieldsOf(T& record) {
    return {RecordInfo<T>(), &record};
}

// Copies of every registered field of a component as its own registered type (for recycling);
// false, with nothing copied, when that type is not registered itself.
bool CopyComponentFields(Component& c, FieldCopies& into);

}  // namespace platform

namespace platform {

void ReadRecordFields(const TypeInfo& info, void* self, const nlohmann::json& v, LoadContext& ctx);
// Reads every key of `v` as a field of `info`, passing over the keys in `skip`; unknown keys fail.
void ReadFields(const TypeInfo& info, void* self, const nlohmann::json& v, LoadContext& ctx,
                std::initializer_list<std::string_view> skip);

template <class T>
    requires ReflectedRecord<T>
struct FieldCodec<T, void> {
    static void Read(const nlohmann::json& v, T& out, LoadContext& ctx) { ReadRecordFields(RecordInfo<T>(), &out, v, ctx); }
};

template <class T>
std::string ReferenceTypeName() {
    if (const TypeInfo* info = Registry::Global().Info<T>()) return info->name;
    return "SceneObject";
}

}  // namespace platform
