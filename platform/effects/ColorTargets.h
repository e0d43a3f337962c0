#pragma once
// How effects reach the colour of a component they are pointed at, without knowing its kind:
// each kind that has a colour (UI graphics, mesh renderers) is taught once, at registration.
#include <functional>
#include <typeindex>
#include <vector>

#include "platform/core/Color.h"
#include "platform/scene/Component.h"

namespace platform {

// A colour reached through a getter and a setter.
struct ColorAccess {
    std::function<Color()> get;
    std::function<void(Color)> set;
    explicit operator bool() const { return get && set; }
};

class ColorTargets {
public:
    // Teaches effects the colour of components of type T (again for the same T: ignored).
    template <class T>
    static void Register(Color (T::*get)() const, void (T::*set)(Color)) {
        for (const Entry& e : Entries())
            if (e.type == std::type_index(typeid(T))) return;
        Entries().push_back({std::type_index(typeid(T)),
                             [get, set](Component& c) -> ColorAccess {
                                 auto* t = dynamic_cast<T*>(&c);
                                 if (!t) return {};
                                 return {[t, get] { return (t->*get)(); }, [t, set](Color v) { (t->*set)(v); }};
                             }});
    }
    // The colour of `c` by the first registered kind it is; empty when it has none.
    static ColorAccess For(Component& c);
    // The first component of `obj` that has a colour; empty when none has.
    static ColorAccess For(const SceneObject& obj, Component** found = nullptr);

private:
    struct Entry {
        std::type_index type;
        std::function<ColorAccess(Component&)> make;
    };
    static std::vector<Entry>& Entries();
};

}  // namespace platform
