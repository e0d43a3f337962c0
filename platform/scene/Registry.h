#pragma once
// Reflection: every component and asset type registers once, by name, with the fields the
// template loader may set and the methods authored events may call.
//
//   void Obstacle::Reflect(platform::TypeBuilder<Obstacle>& t) {
//       t.Field("normalGo", &Obstacle::normalGo).Method("Break", &Obstacle::Break);
//   }
//   registry.AddComponent<Obstacle>("Obstacle");
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/FieldCodec.h"
#include "platform/scene/Object.h"

namespace platform {

class Component;

// One reflected field: reads its JSON value into an instance (references are deferred to `ctx`).
// `self` points at the instance as the registered type (see TypeInfo::self).
struct FieldInfo {
    std::string name;
    std::function<void(void* self, const nlohmann::json& value, LoadContext& ctx)> read;
};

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
        info_.fields.push_back({name, [member](void* self, const nlohmann::json& v, LoadContext& ctx) {
                                    FieldCodec<M>::Read(v, static_cast<T*>(self)->*member, ctx);
                                }});
        return *this;
    }
    // A field set through a setter (for properties with side effects).
    template <class V>
    TypeBuilder& Property(const char* name, void (T::*setter)(V)) {
        using Plain = std::remove_cvref_t<V>;
        info_.fields.push_back({name, [setter](void* self, const nlohmann::json& v, LoadContext& ctx) {
                                    Plain value{};
                                    FieldCodec<Plain>::Read(v, value, ctx);
                                    (static_cast<T*>(self)->*setter)(value);
                                }});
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
        info->create = [] { return std::unique_ptr<Object>(new T()); };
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
    for (auto& f : inherited.fields)
        info_.fields.push_back({f.name, [r = f.read](void* self, const nlohmann::json& v, LoadContext& ctx) {
                                    r(static_cast<B*>(static_cast<T*>(self)), v, ctx);
                                }});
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

}  // namespace platform

namespace platform {

// Plain records (embedded tuning blocks and the like) read field by field from a JSON object.
template <class T>
concept ReflectedRecord = !std::is_base_of_v<Object, T> && requires(TypeBuilder<T>& b) { T::Reflect(b); };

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
