#pragma once
// An ordered, immutable list of handlers behind an atomic pointer. Subscribing builds a new list
// and swaps it in with compare-and-exchange (retrying when another change got in first); a raise
// reads the list once and calls that snapshot, so handlers added during a raise wait for the next.
// A handler bound to an engine object that has been destroyed is skipped, never called.
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/BlockPool.h"
#include "platform/scene/Object.h"

namespace platform {

// A shared_ptr read and swapped atomically. std::atomic<std::shared_ptr> where the standard
// library has it; elsewhere (libc++, the phone's and the browser's library) the shared_ptr
// atomic functions, which give the same load and compare-and-exchange.
template <class T>
class AtomicSharedPtr {
public:
    explicit AtomicSharedPtr(std::shared_ptr<T> p) : p_(std::move(p)) {}
#if defined(__cpp_lib_atomic_shared_ptr)
    std::shared_ptr<T> load() const { return p_.load(); }
    void store(std::shared_ptr<T> p) { p_.store(std::move(p)); }
    bool compare_exchange_weak(std::shared_ptr<T>& expected, std::shared_ptr<T> desired) {
        return p_.compare_exchange_weak(expected, std::move(desired));
    }

private:
    std::atomic<std::shared_ptr<T>> p_;
#else
    std::shared_ptr<T> load() const { return std::atomic_load(&p_); }
    void store(std::shared_ptr<T> p) { std::atomic_store(&p_, std::move(p)); }
    bool compare_exchange_weak(std::shared_ptr<T>& expected, std::shared_ptr<T> desired) {
        return std::atomic_compare_exchange_weak(&p_, &expected, std::move(desired));
    }

private:
    std::shared_ptr<T> p_;
#endif
};

template <class... Args>
class HandlerList {
public:
    struct Handler {
        const void* target = nullptr;
        unsigned char method[2 * sizeof(void*)] = {};  // the member pointer's bytes: identity for Unsubscribe
        std::shared_ptr<ObjectControl> life;           // set when the target is an engine object
        void (*invoke)(const Handler&, Args...) = nullptr;  // a member handler: no state to copy
        std::function<void(Args...)> call;                  // a functor handler

        bool SameAs(const Handler& o) const {
            return target == o.target && std::memcmp(method, o.method, sizeof(method)) == 0;
        }
        bool Alive() const { return !life || life->target != nullptr; }
    };
    // Lists are copied on every change: their room comes from the block pool.
    using List = std::vector<Handler, BlockAllocator<Handler>>;

    HandlerList() : list_(MakePooled<const List>()) {}

    // Subscribes target->method. The same pair subscribed twice is called twice.
    template <class T, class R, class... P>
    void Subscribe(T* target, R (T::*method)(P...)) {
        Add(Make(target, method));
    }
    template <class T, class R, class... P>
    void Unsubscribe(T* target, R (T::*method)(P...)) {
        Remove(Make(target, method));
    }
    // A free function or lambda, identified by `owner` (pass the same owner to unsubscribe).
    void Subscribe(const void* owner, std::function<void(Args...)> fn) {
        Handler h;
        h.target = owner;
        h.call = std::move(fn);
        Add(std::move(h));
    }
    void Unsubscribe(const void* owner) {
        Handler h;
        h.target = owner;
        Remove(h);
    }

    // Calls the handlers as the list stood when the raise began, in subscription order.
    void Raise(Args... args) const {
        std::shared_ptr<const List> snapshot = list_.load();
        for (const Handler& h : *snapshot)
            if (h.Alive()) h.invoke ? h.invoke(h, args...) : h.call(args...);
    }

    std::size_t Count() const { return list_.load()->size(); }

    // Leaves in the block pool, now, the room the copies of a list of up to `handlers` take as
    // handlers come and go (each change copies the list, and a copy grows by one), so that
    // subscribing in play (a pooled rope, a balloon) takes none from the heap.
    // A few of each, as the pool's lists of a size are shared with everything else that size.
    void Reserve(std::size_t handlers) {
        constexpr int kEach = 4;
        std::vector<std::shared_ptr<List>> made;  // all held at once: each block stays in its size's list
        made.reserve(kEach * (2 * handlers + 2));
        for (int i = 0; i < kEach; ++i)
            for (std::size_t n = 0; n <= handlers; ++n) {
                made.push_back(MakePooled<List>(n));
                made.push_back(MakePooled<List>(*made.back()));
                made.back()->push_back(Handler{});
            }
    }
    void Clear() { list_.store(MakePooled<const List>()); }

private:
    template <class T, class R, class... P>
    static Handler Make(T* target, R (T::*method)(P...)) {
        static_assert(sizeof(method) <= sizeof(Handler::method));
        Handler h;
        h.target = target;
        std::memcpy(h.method, &method, sizeof(method));
        if constexpr (std::is_base_of_v<Object, T>) h.life = target->control();
        h.invoke = [](const Handler& self, Args... args) {
            R (T::*m)(P...);
            std::memcpy(&m, self.method, sizeof(m));
            (static_cast<T*>(const_cast<void*>(self.target))->*m)(args...);
        };
        return h;
    }

    template <class Change>
    void Swap(Change change) {
        std::shared_ptr<const List> current = list_.load();
        while (true) {
            auto next = MakePooled<List>(*current);
            change(*next);
            if (list_.compare_exchange_weak(current, std::move(next))) return;
        }
    }
    void Add(Handler h) {
        Swap([&](List& l) { l.push_back(h); });
    }
    // Removes the last matching handler (like removing a delegate); no match leaves the list as it is.
    void Remove(const Handler& h) {
        Swap([&](List& l) {
            for (auto it = l.rbegin(); it != l.rend(); ++it)
                if (it->SameAs(h)) {
                    l.erase(std::next(it).base());
                    return;
                }
        });
    }

    AtomicSharedPtr<const List> list_;
};

}  // namespace platform
