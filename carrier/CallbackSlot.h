#pragma once
// A callback slot: callables combined into it with += are called in the order combined; calling
// an empty slot does nothing.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Code {

template <class... Args>
class CallbackSlot {
public:
    // Combines `fn` after those already in the slot.
    CallbackSlot& operator+=(std::function<void(Args...)> fn) {
        if (fn) calls_.push_back(std::make_shared<const std::function<void(Args...)>>(std::move(fn)));
        return *this;
    }
    // Calls every combined callable in order. A callable combined during the call waits for the
    // next, and one cleared during the call still gets this one. The callables are shared, so
    // the call's own list of them copies pointers into room kept from earlier calls (one list
    // per depth of calls within calls) and takes nothing from the heap once warm.
    void operator()(Args... args) const {
        if (calls_.empty()) return;
        Scratch& s = scratch_;
        if (s.depth == s.lists.size()) s.lists.push_back(std::make_unique<std::vector<Entry>>());
        std::vector<Entry>& running = *s.lists[s.depth];
        running.assign(calls_.begin(), calls_.end());
        ++s.depth;
        struct Leave {
            Scratch& s;
            std::vector<Entry>& running;
            ~Leave() {
                running.clear();  // let go of what was cleared during the call
                --s.depth;
            }
        } leave{s, running};
        for (const Entry& fn : running) (*fn)(args...);
    }
    bool empty() const { return calls_.empty(); }
    std::size_t size() const { return calls_.size(); }
    void Clear() { calls_.clear(); }

private:
    using Entry = std::shared_ptr<const std::function<void(Args...)>>;
    std::vector<Entry> calls_;
    // The calls' own lists, by depth; a copied slot starts with none of its own.
    struct Scratch {
        std::vector<std::unique_ptr<std::vector<Entry>>> lists;
        std::size_t depth = 0;
        Scratch() = default;
        Scratch(const Scratch&) {}
        Scratch& operator=(const Scratch&) { return *this; }
    };
    mutable Scratch scratch_;
};

}  // namespace Code
