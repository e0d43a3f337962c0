#pragma once
// A last-in-first-out pool of reusable objects shared with the caller, who hands them out and
// gives them back. Main thread only; no lock.
#include <functional>
#include <initializer_list>
#include <optional>
#include <ranges>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace Mirel::Utils {

template <class T>
class PoolSystem {
public:
    // A pool holding `objects`, pushed in order: the last one is the first handed out.
    template <std::ranges::input_range R>
        requires std::convertible_to<std::ranges::range_reference_t<R>, T>
    explicit PoolSystem(R&& objects) {
        for (auto&& obj : objects) _stack.push_back(obj);
    }
    PoolSystem(std::initializer_list<T> objects) : _stack(objects) {}
    // An empty pool with room for `size` objects before it grows; a negative size throws
    // std::invalid_argument.
    explicit PoolSystem(int size) {
        if (size < 0) throw std::invalid_argument("PoolSystem: size must not be negative");
        _stack.reserve(static_cast<std::size_t>(size));
    }

    // Removes and returns the most recently pooled object; on an empty pool logs the error
    // "No objects left in the pool!" and returns none.
    std::optional<T> GetObjectSorted() {
        if (_stack.empty()) return ReportEmpty();
        T top = std::move(_stack.back());
        _stack.pop_back();
        return top;
    }
    // A uniformly drawn pooled object (engine's integer random range), left in the pool; on an
    // empty pool the same error line and none.
    std::optional<T> GetRandomObject() const {
        if (_stack.empty()) return ReportEmpty();
        return _stack[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(_stack.size())))];
    }
    // Pushes `obj` as it is: the same object can be pooled twice, an empty one is pooled empty.
    void AddToPool(T obj) { _stack.push_back(std::move(obj)); }
    // Pushes `obj`, then calls `action`; a missing action throws std::invalid_argument after the push.
    void DestroyObject(T obj, const std::function<void()>& action) {
        _stack.push_back(std::move(obj));
        if (!action) throw std::invalid_argument("PoolSystem::DestroyObject: action is missing");
        action();
    }

    // How many objects the pool holds.
    std::size_t Count() const { return _stack.size(); }

private:
    static std::optional<T> ReportEmpty() {
        platform::Log::Error("No objects left in the pool!");
        return std::nullopt;
    }
    std::vector<T> _stack;  // the top is the back
};

}  // namespace Mirel::Utils
