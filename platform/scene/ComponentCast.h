#pragma once
// The component searches' type test: whether a component is a T, answered once per concrete
// class and remembered, instead of a dynamic_cast (a walk of the class tree with string
// compares) at every component of every object searched.
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace platform {

template <class T, class C>
T* ComponentCast(C* c) {
    if (!c) return nullptr;
    // One entry per concrete class seen; a game has a few dozen. Per thread, so a search on
    // another thread never races the main one.
    thread_local std::vector<std::pair<const std::type_info*, bool>> known;
    // Room for all of them with the first: a class first met in play adds no growth of the list.
    constexpr std::size_t kClasses = 128;
    if (known.capacity() < kClasses) known.reserve(kClasses);
    const std::type_info* type = &typeid(*c);
    for (const auto& [t, is] : known) {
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
    known.emplace_back(type, cast != nullptr);
    return cast;
}

}  // namespace platform
