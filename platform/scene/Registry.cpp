/*
 * Keeps the table of reflected types and moves field values between JSON, live instances and saved
 * copies. Registration fills a name map that owns each TypeInfo and a second map from C++ type to
 * the same entry. Loading looks a type up, runs ReadFields on the instance, and CheckFields then
 * looks at the result as a whole. Recycling takes an instance's values through CopyComponentFields
 * into a FieldCopies, whose Restore writes them back to the same addresses.
 */
#include "platform/scene/Registry.h"

#include <cstdio>
#include <cstring>

#include "platform/scene/SceneObject.h"

namespace platform {

namespace {
struct SceneObjectMethods {
    static void Reflect(TypeBuilder<SceneObject>& t) { t.Method("SetActive", &SceneObject::SetActive); }
};
// With no fields registered, ReadFields refuses every key for a Transform that its caller does not
// skip.
struct TransformFields {
    static void Reflect(TypeBuilder<Transform>&) {}
};
}  // namespace

// Built on first use and never deleted, so lookups stay valid even while other statics are
// destroyed at exit.
Registry& Registry::Global() {
    static Registry* registry = [] {
        auto* r = new Registry();
        // The engine's own types: scene objects offer SetActive to authored events.
        auto add = [r](const char* name, auto* tag, auto reflect, bool component) {
            using T = std::remove_pointer_t<decltype(tag)>;
            auto info = std::make_unique<TypeInfo>();
            info->name = name;
            info->isComponent = component;
            info->isInstance = [](const Object& o) { return dynamic_cast<const T*>(&o) != nullptr; };
            info->self = [](Object& o) -> void* { return static_cast<T*>(&o); };
            TypeBuilder<T> b(*info);
            reflect(b);
            // The raw pointer stays good after the move below, which hands over ownership without
            // moving the TypeInfo.
            r->byType_[typeid(T).name()] = info.get();
            r->types_[name] = std::move(info);
        };
        // The null pointer is never followed; it only carries the type T into the lambda.
        add("SceneObject", static_cast<SceneObject*>(nullptr), [](TypeBuilder<SceneObject>& b) { SceneObjectMethods::Reflect(b); }, false);
        add("Transform", static_cast<Transform*>(nullptr), [](TypeBuilder<Transform>& b) { TransformFields::Reflect(b); }, true);
        return r;
    }();
    return *registry;
}

StaticsBuilder Registry::AddStatics(const char* name) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->isStatic = true;
    TypeInfo* raw = info.get();
    types_[name] = std::move(info);  // registering again starts the list afresh
    return StaticsBuilder(*raw);
}

const TypeInfo* Registry::Find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::TypeOf(const Object& obj) const {
    auto it = byType_.find(typeid(obj).name());
    if (it != byType_.end()) return it->second;
    // An unregistered subclass: the registered type it derives from.
    const TypeInfo* best = nullptr;
    // Static classes have no isInstance, hence the test before the call. An object that matches
    // only SceneObject yields null.
    for (const auto& [name, info] : types_)
        if (info->isInstance && info->isInstance(obj) && name != "SceneObject") best = info.get();
    return best;
}

const TypeInfo* Registry::ExactTypeOf(const Object& obj) const {
    auto it = byType_.find(typeid(obj).name());
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> Registry::Names() const {
    std::vector<std::string> out;
    for (const auto& [name, info] : types_) out.push_back(name);
    return out;
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
    for (const auto& m : methods)
        if (m.name == n) return &m;
    return nullptr;
}

// Fields missing from `v` keep their present value. Fail must not return, because `f` is used
// right after the null test.
void ReadFields(const TypeInfo& info, void* self, const nlohmann::json& v, LoadContext& ctx,
                std::initializer_list<std::string_view> skip) {
    if (!v.is_object()) ctx.Fail("expected an object of fields for " + info.name);
    for (auto it = v.begin(); it != v.end(); ++it) {
        if (std::find(skip.begin(), skip.end(), it.key()) != skip.end()) continue;
        const FieldInfo* f = info.FindField(it.key());
        LoadScope scope(ctx, it.key());
        if (!f) {
            std::string known;
            for (const auto& k : info.fields) known += (known.empty() ? "" : ", ") + k.name;
            ctx.Fail("unknown field \"" + it.key() + "\" of " + info.name +
                     (known.empty() ? " (it has no fields)" : " (fields: " + known + ")"));
        }
        f->read(self, it.value(), ctx);
    }
}

// Example: 4 bytes at address 100, then 12 at 104, make one run of 16; a field at 120 starts a new
// run, since the last ended at 116.
void FieldCopies::AddPlain(void* at, const void* value, std::size_t size) {
    auto* to = static_cast<unsigned char*>(at);
    const auto* from = static_cast<const unsigned char*>(value);
    // A field right after the last one joins its run.
    if (!runs_.empty() && runs_.back().at + runs_.back().size == to) {
        runs_.back().size += size;
    } else {
        // Holds an offset, not a pointer, because `bytes_` may reallocate; it must be taken before
        // the insert below.
        runs_.push_back({to, bytes_.size(), size});
    }
    bytes_.insert(bytes_.end(), from, from + size);
}

void FieldCopies::Restore() const {
    for (const Run& r : runs_) std::memcpy(r.at, bytes_.data() + r.from, r.size);
    for (const auto& c : others_) c->Restore();
}

void CopyFields(const TypeInfo& info, void* self, FieldCopies& into) {
    for (const auto& f : info.fields) f.copy(self, into);
}

// Asks for the exact type, as a base type's entry would silently leave out the subclass's own
// fields.
bool CopyComponentFields(Component& c, FieldCopies& into) {
    const TypeInfo* info = Registry::Global().ExactTypeOf(c);
    if (!info || !info->self) return false;
    CopyFields(*info, info->self(c), into);
    return true;
}

void CheckFields(const TypeInfo& info, const void* self, LoadContext& ctx) {
    for (const auto& f : info.fields)
        if (f.check) {
            LoadScope scope(ctx, f.name);
            f.check(self, ctx);
        }
}

// Nine significant digits tell any two floats apart: 0.01 held in a float shows as 0.00999999978.
std::string fieldrules::Show(double x) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", x);
    return buf;
}

void ReadRecordFields(const TypeInfo& info, void* self, const nlohmann::json& v, LoadContext& ctx) {
    ReadFields(info, self, v, ctx, {});
}

}  // namespace platform
