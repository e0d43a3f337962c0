// Bullet's allocator behind free lists by size (see PhysicsHeap.h). Each block carries its size
// class in a header in front of it, since Bullet gives blocks back without their size. Bullet
// keeps its own alignment on top of these, so blocks taken before the switch are freed the
// same way. The lists never shrink: they hold what the busiest moment needed.
#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#include "platform/physics/PhysicsHeap.h"
#include "platform/physics/detail/Filter.h"

namespace platform {
namespace {

constexpr std::size_t kHeader = 16;      // keeps the block as aligned as malloc's
constexpr std::size_t kGrain = 16;       // small sizes are rounded up to this
constexpr std::size_t kSmallest = 1024;  // up to here by the grain; above by powers of two
constexpr std::size_t kLargestShift = 22;  // 4 MB; bigger blocks are the heap's each time
constexpr std::size_t kSmallClasses = kSmallest / kGrain;
constexpr std::size_t kClasses = kSmallClasses + (kLargestShift - 10);
constexpr std::size_t kUnpooled = kClasses;

std::size_t ClassOf(std::size_t bytes) {
    if (bytes <= kSmallest) return bytes == 0 ? 0 : (bytes - 1) / kGrain;
    std::size_t shift = 11;
    while ((std::size_t{1} << shift) < bytes) ++shift;
    return shift > kLargestShift ? kUnpooled : kSmallClasses + (shift - 11);
}
std::size_t SizeOf(std::size_t c) {
    return c < kSmallClasses ? (c + 1) * kGrain : std::size_t{1} << (c - kSmallClasses + 11);
}

struct FreeBlock {
    FreeBlock* next;
};

std::atomic<std::uint64_t> taken{0};
std::atomic<void (*)()> watcher{nullptr};
std::atomic_flag busy;
FreeBlock* lists[kClasses] = {};

struct Lock {
    Lock() {
        while (busy.test_and_set(std::memory_order_acquire)) {
        }
    }
    ~Lock() { busy.clear(std::memory_order_release); }
};

void* Take(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c != kUnpooled) {
        Lock lock;
        if (FreeBlock* b = lists[c]) {
            lists[c] = b->next;
            return b;
        }
    }
    taken.fetch_add(1, std::memory_order_relaxed);
    if (auto w = watcher.load(std::memory_order_relaxed)) w();
    auto* raw = static_cast<unsigned char*>(std::malloc(kHeader + (c == kUnpooled ? size : SizeOf(c))));
    if (!raw) return nullptr;
    *reinterpret_cast<std::size_t*>(raw) = c;
    return raw + kHeader;
}

void Give(void* p) {
    if (!p) return;
    unsigned char* raw = static_cast<unsigned char*>(p) - kHeader;
    const std::size_t c = *reinterpret_cast<std::size_t*>(raw);
    if (c == kUnpooled) {
        std::free(raw);
        return;
    }
    Lock lock;
    lists[c] = new (p) FreeBlock{lists[c]};
}

// Makes the free list of class `c` hold at least `each` blocks; false when the heap is out.
bool TopUp(std::size_t c, int each) {
    int have = 0;
    {
        Lock lock;
        for (FreeBlock* b = lists[c]; b && have < each; b = b->next) ++have;
    }
    for (int i = have; i < each; ++i) {
        auto* raw = static_cast<unsigned char*>(std::malloc(kHeader + SizeOf(c)));
        if (!raw) return false;
        *reinterpret_cast<std::size_t*>(raw) = c;
        taken.fetch_add(1, std::memory_order_relaxed);
        Give(raw + kHeader);
    }
    return true;
}

}  // namespace

void ReservePhysicsHeap(std::size_t largest, int each) {
    // Bullet's lists grow by doubling, and a size's block is handed out again only for that
    // size: a few blocks of every size up to the largest cover each list's steps of growth.
    // Tops each list up to `each`: asking again (each level, each enemy) adds nothing.
    for (std::size_t c = 0; c < kClasses && SizeOf(c) <= largest; ++c)
        if (!TopUp(c, each)) return;
}

void ReservePhysicsHeapLists(int each) {
    // A list of Bullet's grows by doubling its room, and every block carries Bullet's own
    // alignment slack: the sizes a list of 8 to 512 bytes of elements passes through.
    constexpr std::size_t kSlack = 16 + sizeof(void*) - 1;
    for (std::size_t bytes = 8; bytes <= 512; bytes *= 2) {
        if (!TopUp(ClassOf(bytes + kSlack), each)) return;
    }
}

std::uint64_t PhysicsHeapBlocks() { return taken.load(std::memory_order_relaxed); }
void SetPhysicsHeapWatcher(void (*w)()) { watcher.store(w, std::memory_order_relaxed); }

namespace detail {
void CountBulletHeap() {
    // Once: every block handed out since carries its header.
    static const bool installed = (btAlignedAllocSetCustom(&Take, &Give), true);
    (void)installed;
}
}  // namespace detail

namespace {
// Before main, so no block Bullet frees can predate the lists (nothing makes Bullet objects
// while the program's statics are made).
[[maybe_unused]] const bool kInstalledEarly = (detail::CountBulletHeap(), true);
}  // namespace

}  // namespace platform
