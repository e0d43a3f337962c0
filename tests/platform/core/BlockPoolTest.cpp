#include "platform/core/BlockPool.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;

// A block given back is the next one handed out for sizes of its class, and only for those.
TEST(BlockPool, AGivenBackBlockIsHandedOutAgainForItsSizeClass) {
    struct Case {
        std::size_t given, asked;
        bool same;
        const char* why;
    };
    const Case cases[] = {
        {24, 24, true, "the same size"},
        {24, 32, true, "a size of the same class"},
        {24, 40, false, "a bigger class"},
        {64, 8, false, "a smaller class"},
    };
    for (const Case& c : cases) {
        void* block = TakeBlock(c.given);
        GiveBlock(block, c.given);
        void* again = TakeBlock(c.asked);
        EXPECT_EQ(again == block, c.same) << c.why;
        GiveBlock(again, c.asked);
    }
}

TEST(BlockPool, PooledSharedObjectsAndContainersWork) {
    std::weak_ptr<std::vector<int, BlockAllocator<int>>> seen;
    {
        auto list = MakePooled<std::vector<int, BlockAllocator<int>>>();
        for (int i = 0; i < 100; ++i) list->push_back(i);  // grows past the pool's largest class
        EXPECT_EQ(list->size(), 100u);
        EXPECT_EQ((*list)[99], 99);
        seen = list;
    }
    EXPECT_TRUE(seen.expired());
}
