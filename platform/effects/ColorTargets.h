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
        // The accessors are kept once per kind, so each getter and setter holds two pointers
        // and fits inside its std::function: reaching a colour takes nothing from the heap.
        static Members<T> members;
        members = {get, set};
        Entries().push_back({std::type_index(typeid(T)), [](Component& c) -> ColorAccess {
                                 auto* t = dynamic_cast<T*>(&c);
                                 if (!t) return {};
                                 const Members<T>* m = &members;
                                 return {[t, m] { return (t->*(m->get))(); }, [t, m](Color v) { (t->*(m->set))(v); }};
                             }});
    }
    // The colour of `c` by the first registered kind it is; empty when it has none.
    static ColorAccess For(Component& c);
    // The first component of `obj` that has a colour; empty when none has.
    static ColorAccess For(const SceneObject& obj, Component** found = nullptr);

private:
    template <class T>
    struct Members {
        Color (T::*get)() const;
        void (T::*set)(Color);
    };
    struct Entry {
        std::type_index type;
        std::function<ColorAccess(Component&)> make;
    };
    static std::vector<Entry>& Entries();
};

}  // namespace platform
