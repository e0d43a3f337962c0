#pragma once
// The component searches' type test: whether a component is a T, answered once per concrete
// class and remembered, instead of a dynamic_cast (a walk of the class tree with string
// compares) at every component of every object searched.
#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace platform {

template <class T, class C>
T* ComponentCast(C* c) {
    if (!c) return nullptr;
    // One entry per concrete class seen; a game has a few dozen. Per thread, so a search on
    // another thread never races the main one. In fixed room: a class first met in play takes
    // nothing from the heap (past the room, classes are cast each time). Filed by the class's
    // type record, so a walk over a figure's many components finds each class's answer at once
    // instead of comparing it with every class met before.
    constexpr std::size_t kSlots = 256;           // a power of two
    constexpr std::size_t kClasses = kSlots / 2;  // kept half empty: short probes
    // Each entry is the class's type record with its low bit saying whether it is a T (the
    // record is a class with a table pointer, so that bit is free): the room of the old list.
    thread_local std::array<std::uintptr_t, kSlots> known{};
    thread_local std::size_t count = 0;
    const std::type_info* type = &typeid(*c);
    const auto key = reinterpret_cast<std::uintptr_t>(type);
    // Fibonacci hashing of the record's address: its top bits pick the slot.
    std::size_t slot = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 56);
    for (;; slot = (slot + 1) & (kSlots - 1)) {
        const std::uintptr_t entry = known[slot];
        if (!entry) break;
        if ((entry & ~std::uintptr_t{1}) != key) continue;
        if (!(entry & 1)) return nullptr;
        // A base class is reached by a fixed offset; an interface beside it still needs the cast.
        if constexpr (std::is_base_of_v<std::remove_cv_t<T>, std::remove_cv_t<C>> ||
                      std::is_base_of_v<std::remove_cv_t<C>, std::remove_cv_t<T>>)
            return static_cast<T*>(c);
        else
            return dynamic_cast<T*>(c);
    }
    T* cast = dynamic_cast<T*>(c);
    if (count < kClasses) {
        known[slot] = key | (cast != nullptr ? 1 : 0);
        ++count;
    }
    return cast;
}

}  // namespace platform
