#pragma once
// The component searches' type test: whether a component is a T, answered once per concrete
// class and remembered, instead of a dynamic_cast (a walk of the class tree with string
// compares) at every component of every object searched.
#include <array>
#include <cstddef>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace platform {

template <class T, class C>
T* ComponentCast(C* c) {
    if (!c) return nullptr;
    // One entry per concrete class seen; a game has a few dozen. Per thread, so a search on
    // another thread never races the main one. In fixed room: a class first met in play takes
    // nothing from the heap (past the room, classes are cast each time).
    constexpr std::size_t kClasses = 128;
    thread_local std::array<std::pair<const std::type_info*, bool>, kClasses> known{};
    thread_local std::size_t count = 0;
    const std::type_info* type = &typeid(*c);
    for (std::size_t i = 0; i < count; ++i) {
        const auto& [t, is] = known[i];
        if (t != type) continue;
        if (!is) return nullptr;
        // A base class is reached by a fixed offset; an interface beside it still needs the cast.
        if constexpr (std::is_base_of_v<std::remove_cv_t<T>, std::remove_cv_t<C>> ||
                      std::is_base_of_v<std::remove_cv_t<C>, std::remove_cv_t<T>>)
            return static_cast<T*>(c);
        else
            return dynamic_cast<T*>(c);
    }
    T* cast = dynamic_cast<T*>(c);
    if (count < kClasses) known[count++] = {type, cast != nullptr};
    return cast;
}

}  // namespace platform
