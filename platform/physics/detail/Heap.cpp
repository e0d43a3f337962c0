// Bullet's allocator routed through a counter (see PhysicsHeap.h). Bullet keeps its own
// alignment on top of these, so blocks taken before the switch are freed the same way.
#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdlib>

#include "platform/physics/PhysicsHeap.h"
#include "platform/physics/detail/Filter.h"

namespace platform {
namespace {

std::atomic<std::uint64_t> blocks{0};
std::atomic<void (*)()> watcher{nullptr};

void* Take(std::size_t size) {
    blocks.fetch_add(1, std::memory_order_relaxed);
    if (auto w = watcher.load(std::memory_order_relaxed)) w();
    return std::malloc(size);
}
void Give(void* p) { std::free(p); }

}  // namespace

std::uint64_t PhysicsHeapBlocks() { return blocks.load(std::memory_order_relaxed); }
void SetPhysicsHeapWatcher(void (*w)()) { watcher.store(w, std::memory_order_relaxed); }

namespace detail {
void CountBulletHeap() { btAlignedAllocSetCustom(&Take, &Give); }
}  // namespace detail

}  // namespace platform
