#pragma once
// An authored event: a list of calls (target, method, fixed argument) set up in a data file and
// invoked in list order, plus listeners that code adds at run time. Data form:
//   [{"target": {"ref": "Path", "component": "Type"}, "method": "Name", "arg": 1.5}, ...]
// A class of static operations is named as {"target": {"static": "Type"}, ...}.
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/FieldCodec.h"
#include "platform/scene/Object.h"

namespace platform {

struct MethodInfo;

struct AuthoredCall {
    Ref<Object> target;               // a scene object or a component; skipped once destroyed
    bool isStatic = false;            // a static operation: no target
    std::string method;
    AuthoredArg arg;
    const MethodInfo* resolved = nullptr;  // set when the reference is resolved at load
};

class AuthoredEvent {
public:
    std::vector<AuthoredCall> calls;

    // Calls the authored list in order, then the run-time listeners in the order added.
    void Invoke() const;
    // Run-time listeners, identified by owner for removal (authored calls are not touched).
    void AddListener(const void* owner, std::function<void()> fn);
    void RemoveListener(const void* owner);
    void RemoveAllListeners();
    std::size_t listenerCount() const { return listeners_.size(); }

private:
    std::vector<std::pair<const void*, std::function<void()>>> listeners_;
};

template <>
struct FieldCodec<AuthoredEvent> {
    static void Read(const nlohmann::json& v, AuthoredEvent& out, LoadContext& ctx);
};

}  // namespace platform
