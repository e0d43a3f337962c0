/*
 * Runs a list of calls described in JSON, then callbacks registered at run time. Reading checks
 * each entry's shape and binds it to a registered method: a static call is bound on the spot,
 * while a call on an object is bound in a callback handed to the load context, once its target is
 * known. Invoke uses only what was bound, so an entry whose target was never resolved is passed
 * over silently.
 */
#include "platform/scene/AuthoredEvent.h"

#include "platform/scene/Registry.h"

namespace platform {

// Authored calls run first, in list order, then listeners in the order they were added. The loop
// walks the list itself, so a called method must not resize it.
void AuthoredEvent::Invoke() const {
    for (const AuthoredCall& call : calls) {
        if (call.isStatic) {
            if (call.resolved) call.resolved->call(nullptr, call.arg);
            continue;
        }
        // The target is fetched afresh on each invocation, so a call whose reference yields null
        // is skipped and the rest still run.
        Object* target = call.target.get();
        if (!target || !call.resolved) continue;
        const TypeInfo* info = Registry::Global().TypeOf(*target);
        if (!info) continue;
        call.resolved->call(info->self(*target), call.arg);
    }
    // Copied after the authored calls, so a listener added by one of them runs this time. One
    // added by another listener waits for the next Invoke, and one removed by another listener
    // still runs now.
    auto listeners = listeners_;  // a listener may change the list
    for (auto& [owner, fn] : listeners) fn();
}

// The owner is just a key for removal and is not dereferenced here. Nothing filters duplicates:
// adding the same function twice runs it twice.
void AuthoredEvent::AddListener(const void* owner, std::function<void()> fn) {
    listeners_.emplace_back(owner, std::move(fn));
}

// Drops every listener registered under this owner, not just the first; an unknown owner changes
// nothing.
void AuthoredEvent::RemoveListener(const void* owner) {
    std::erase_if(listeners_, [owner](const auto& l) { return l.first == owner; });
}

void AuthoredEvent::RemoveAllListeners() { listeners_.clear(); }

namespace {
std::string KindName(ArgKind k) {
    switch (k) {
        case ArgKind::None: return "no argument";
        case ArgKind::Bool: return "true or false";
        case ArgKind::Int: return "a whole number (32 bits)";
        case ArgKind::Float: return "a number from -1000000 to 1000000";
        case ArgKind::Float2: return "two numbers from -1000000 to 1000000";
        case ArgKind::Vector3: return "three numbers from -1000000 to 1000000";
        case ArgKind::String: return "a string";
    }
    return "?";
}

// Checks the fixed argument against what the method takes; empty when it fits.
std::string ReadArg(ArgKind kind, const nlohmann::json* v, AuthoredArg& out) {
    bool ok = true;
    switch (kind) {
        // A missing argument and an explicit null both count as none; any other value, even false
        // or 0, is refused.
        case ArgKind::None: ok = !v || v->is_null(); break;
        case ArgKind::Bool: ok = v && v->is_boolean(); if (ok) out.b = v->get<bool>(); break;
        case ArgKind::Int: {
            long long n = 0;
            ok = v && codec::FitsInteger(*v, INT32_MIN, INT32_MAX, n);
            out.i = static_cast<int>(n);
            break;
        }
        case ArgKind::Float: ok = v && codec::FitsNumber(*v, out.f); break;
        case ArgKind::Float2:
            ok = v && v->is_array() && v->size() == 2 && codec::FitsNumber((*v)[0], out.f) &&
                 codec::FitsNumber((*v)[1], out.f2);
            break;
        case ArgKind::Vector3:
            ok = v && v->is_array() && v->size() == 3 && codec::FitsNumber((*v)[0], out.v.x) &&
                 codec::FitsNumber((*v)[1], out.v.y) && codec::FitsNumber((*v)[2], out.v.z);
            break;
        case ArgKind::String: ok = v && v->is_string(); if (ok) out.s = v->get<std::string>(); break;
    }
    return ok ? std::string() : "the method takes " + KindName(kind);
}

std::string MethodList(const TypeInfo& info) {
    std::string known;
    for (const auto& k : info.methods) known += (known.empty() ? "" : ", ") + k.name;
    return known;
}

// {"static": "Type"}: the call needs no target and is resolved now.
void ResolveStatic(const nlohmann::json& target, AuthoredCall& call, const nlohmann::json* arg, LoadContext& ctx) {
    // The caller has already checked that the key exists, which indexing a const JSON object
    // requires. The size test refuses extra keys beside it.
    if (target.size() != 1 || !target["static"].is_string())
        ctx.Fail("a static target is written {\"static\": \"Type\"}");
    std::string type = target["static"].get<std::string>();
    const TypeInfo* info = Registry::Global().Find(type);
    // The lines below dereference info, so they rely on Fail not returning.
    if (!info || !info->isStatic) ctx.Fail("\"" + type + "\" is not a class of static operations");
    const MethodInfo* m = info->FindMethod(call.method);
    if (!m) {
        std::string known = MethodList(*info);
        ctx.Fail(type + " has no method \"" + call.method + "\"" + (known.empty() ? "" : " (methods: " + known + ")"));
    }
    std::string bad = ReadArg(m->arg, arg, call.arg);
    if (!bad.empty()) ctx.Fail("\"" + call.method + "\": " + bad);
    call.isStatic = true;
    call.resolved = m;
}
}  // namespace

void FieldCodec<AuthoredEvent>::Read(const nlohmann::json& v, AuthoredEvent& out, LoadContext& ctx) {
    if (!v.is_array()) ctx.Fail("expected a list of calls like [{\"target\": {\"ref\": \"Path\"}, \"method\": \"Name\"}]");
    // Clearing before the resize gives every entry fresh defaults, so nothing bound by an earlier
    // read survives in a reused slot.
    out.calls.clear();
    out.calls.resize(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        LoadScope s(ctx, std::to_string(i));
        const auto& c = v[i];
        if (!c.is_object() || !c.contains("target") || !c.contains("method") || !c["method"].is_string())
            ctx.Fail("a call needs \"target\" and \"method\"");
        for (auto it = c.begin(); it != c.end(); ++it)
            if (it.key() != "target" && it.key() != "method" && it.key() != "arg")
                ctx.Fail("unknown key \"" + it.key() + "\" in a call (keys: target, method, arg)");
        // The deferred callback keeps this pointer. The list is sized once before the loop, and
        // must not be resized until those callbacks have run.
        AuthoredCall* call = &out.calls[i];
        call->method = c["method"].get<std::string>();
        const nlohmann::json* arg = c.contains("arg") ? &c["arg"] : nullptr;
        // The callback owns a copy because it may run after the parsed document is gone; hasArg
        // lets it pass a null pointer again when no argument was written.
        nlohmann::json argCopy = arg ? *arg : nlohmann::json();
        bool hasArg = arg != nullptr;
        LoadScope t(ctx, "target");
        if (c["target"].is_object() && c["target"].contains("static")) {
            ResolveStatic(c["target"], *call, arg, ctx);
            continue;
        }
        ctx.DeferRef(c["target"], "", [call, argCopy, hasArg](Object* o) -> std::string {
            const TypeInfo* info = Registry::Global().TypeOf(*o);
            if (!info) return "the target's type is not registered";
            const MethodInfo* m = info->FindMethod(call->method);
            if (!m) {
                std::string known = MethodList(*info);
                return info->name + " has no method \"" + call->method + "\"" +
                       (known.empty() ? "" : " (methods: " + known + ")");
            }
            std::string bad = ReadArg(m->arg, hasArg ? &argCopy : nullptr, call->arg);
            if (!bad.empty()) return "\"" + call->method + "\": " + bad;
            // Bound only after every check has passed, so a refused call keeps no method and
            // Invoke skips it. The empty string returned next means success.
            call->target = Ref<Object>(o);
            call->resolved = m;
            return {};
        });
    }
}

}  // namespace platform
