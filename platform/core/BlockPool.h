#pragma once
// Small blocks for what is made and dropped all through play (tween cores and their parts,
// handler lists, object controls): a freed block goes on the free list of its size and is handed
// out again, so once the game has warmed up these come from there, not from the heap. The lists
// never shrink; they hold what the busiest moment needed. Any thread (a lock guards them).
#include <cstddef>
#include <memory>
#include <utility>

namespace platform {

// A block of at least `bytes` (aligned as operator new aligns); big ones go to the heap.
void* TakeBlock(std::size_t bytes);
// Gives back a block taken with the same size.
void GiveBlock(void* block, std::size_t bytes) noexcept;

template <class T>
struct BlockAllocator {
    using value_type = T;
    BlockAllocator() = default;
    template <class U>
    BlockAllocator(const BlockAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(TakeBlock(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { GiveBlock(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const BlockAllocator<U>&) const {
        return true;
    }
};

// make_shared with the object and its count in one pooled block.
template <class T, class... A>
std::shared_ptr<T> MakePooled(A&&... args) {
    return std::allocate_shared<T>(BlockAllocator<T>{}, std::forward<A>(args)...);
}

}  // namespace platform
