// Bullet's blocks while the heap is set apart (a benchmark's own Bullet world beside the game's):
// they neither come from the game's free lists nor go back into them, and are not counted.
#include <LinearMath/btAlignedAllocator.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/physics/PhysicsHeap.h"
#include "platform/physics/PhysicsWorld.h"

using namespace platform;

namespace {

// A size no list of the game's world is likely to hold a spare of (above the small classes).
constexpr std::size_t kOddSize = 3000;

void* Take() { return btAlignedAlloc(kOddSize, 16); }

struct Apart {
    Apart() { SetPhysicsHeapApart(true); }
    ~Apart() { SetPhysicsHeapApart(false); }
};

TEST(PhysicsHeap, BlocksTakenApartLeaveTheListsAndTheCountAlone) {
    PhysicsWorld::Main();  // the lists are in place
    // Empty this size's list (blocks left by earlier tests), then one block in it to watch.
    std::vector<void*> drained;
    const std::uint64_t start = PhysicsHeapBlocks();
    while (PhysicsHeapBlocks() == start) drained.push_back(Take());
    void* listed = drained.back();
    drained.pop_back();
    btAlignedFree(listed);  // now the only block in its list

    void* apart = nullptr;
    {
        Apart on;
        const std::uint64_t before = PhysicsHeapBlocks();
        apart = Take();
        EXPECT_EQ(PhysicsHeapBlocks(), before) << "a block taken apart is not the game's";
        EXPECT_NE(apart, listed) << "a block taken apart must not come from the game's list";
    }
    const std::uint64_t before = PhysicsHeapBlocks();
    void* again = Take();
    EXPECT_EQ(again, listed) << "the game's spare is still there for it";
    EXPECT_EQ(PhysicsHeapBlocks(), before);

    btAlignedFree(apart);  // freed outside apart: back to the heap, not into the game's list
    void* next = Take();
    EXPECT_EQ(PhysicsHeapBlocks(), before + 1) << "the list was empty: a new block from the heap";

    btAlignedFree(next);
    btAlignedFree(again);
    for (void* p : drained) btAlignedFree(p);
}

}  // namespace
