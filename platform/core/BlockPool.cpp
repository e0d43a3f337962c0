/*
 * Hands out small blocks from one free list per size class and leaves larger ones to the heap.
 * Blocks carry no record of their size, so GiveBlock works out the list from the byte count, which
 * must match the one given to TakeBlock.
 */
#include "platform/core/BlockPool.h"

#include <atomic>
#include <new>

namespace platform {
namespace {

constexpr std::size_t kGrain = 16;     // sizes are rounded up to this
constexpr std::size_t kLargest = 512;  // bigger blocks are the heap's
constexpr std::size_t kClasses = kLargest / kGrain;

struct FreeBlock {
    FreeBlock* next;
};

class Pool {
public:
    void* Take(std::size_t bytes) {
        const std::size_t c = ClassOf(bytes);
        {
            Lock lock(busy_);
            if (FreeBlock* b = free_[c]) {
                free_[c] = b->next;
                return b;
            }
        }
        // Allocates the full size of the class, so the block can later serve any request in it,
        // and does so after the lock is released.
        return ::operator new((c + 1) * kGrain);
    }
    void Give(void* p, std::size_t bytes) noexcept {
        const std::size_t c = ClassOf(bytes);
        Lock lock(busy_);
        free_[c] = new (p) FreeBlock{free_[c]};
    }

private:
    // 1 to 16 bytes are class 0, 17 to 32 class 1, and 512 is class 31, the last.
    static std::size_t ClassOf(std::size_t bytes) { return bytes == 0 ? 0 : (bytes - 1) / kGrain; }
    struct Lock {
        std::atomic_flag& f;
        explicit Lock(std::atomic_flag& flag) : f(flag) {
            while (f.test_and_set(std::memory_order_acquire)) {
            }
        }
        ~Lock() { f.clear(std::memory_order_release); }
    };
    std::atomic_flag busy_;
    FreeBlock* free_[kClasses] = {};
};

// Never destroyed: blocks are given back by statics torn down at exit too.
Pool& ThePool() {
    static auto* pool = new Pool;
    return *pool;
}

}  // namespace

void* TakeBlock(std::size_t bytes) {
    if (bytes > kLargest) return ::operator new(bytes);
    return ThePool().Take(bytes);
}

void GiveBlock(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    if (bytes > kLargest) {
        ::operator delete(block);
        return;
    }
    ThePool().Give(block, bytes);
}

}  // namespace platform
