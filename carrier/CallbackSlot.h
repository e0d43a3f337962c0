#pragma once
// A callback slot: callables combined into it with += are called in the order combined; calling
// an empty slot does nothing.
#include <functional>
#include <utility>
#include <vector>

namespace Code {

template <class... Args>
class CallbackSlot {
public:
    // Combines `fn` after those already in the slot.
    CallbackSlot& operator+=(std::function<void(Args...)> fn) {
        if (fn) calls_.push_back(std::move(fn));
        return *this;
    }
    // Calls every combined callable in order. A callable combined during the call waits for the next.
    void operator()(Args... args) const {
        std::vector<std::function<void(Args...)>> snapshot = calls_;
        for (const auto& fn : snapshot) fn(args...);
    }
    bool empty() const { return calls_.empty(); }
    std::size_t size() const { return calls_.size(); }
    void Clear() { calls_.clear(); }

private:
    std::vector<std::function<void(Args...)>> calls_;
};

}  // namespace Code
