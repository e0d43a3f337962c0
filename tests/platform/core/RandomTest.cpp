#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace {

using platform::Random;
using platform::UniformBelow;

// A seed is a promise of the same game everywhere: these draws were made once and must come out
// the same with every compiler and standard library the game is built with (the engine's raw
// numbers are fixed by the standard, our distribution by this code).
TEST(Random, ASeedGivesTheSameWholeNumbersOnEveryBuild) {
    Random::InitState(42);
    std::vector<int> dice;
    for (int i = 0; i < 12; ++i) dice.push_back(Random::Range(1, 7));
    EXPECT_EQ(dice, (std::vector<int>{1, 6, 5, 5, 1, 6, 5, 3, 5, 6, 5, 5}));

    std::mt19937 engine(7);
    std::vector<uint64_t> wide;
    for (int i = 0; i < 3; ++i) wide.push_back(UniformBelow(engine, 10'000'000'000'000ull));
    EXPECT_EQ(wide, (std::vector<uint64_t>{9518939636932ull, 2423634995702ull, 2774582268115ull}));
}

TEST(Random, WholeNumbersStayInTheirRangeAndReachBothEnds) {
    struct Case {
        int min, maxExclusive;
    };
    for (Case c : {Case{-3, 3}, Case{0, 1}, Case{INT_MAX - 2, INT_MAX}, Case{INT_MIN, INT_MIN + 3}}) {
        Random::InitState(1);
        std::set<int> seen;
        for (int i = 0; i < 400; ++i) {
            int v = Random::Range(c.min, c.maxExclusive);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.maxExclusive);
            seen.insert(v);
        }
        EXPECT_EQ(*seen.begin(), c.min);
        EXPECT_EQ(*seen.rbegin(), c.maxExclusive - 1);
    }
    // The widest range there is: no overflow on the way.
    Random::InitState(3);
    for (int i = 0; i < 100; ++i) {
        int v = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
    }
}

TEST(Random, AnEmptyRangeGivesItsStart) {
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    std::mt19937 engine(1);
    EXPECT_EQ(UniformBelow(engine, 0), 0u);
    EXPECT_EQ(UniformBelow(engine, 1), 0u);
}

TEST(Random, BoundsPastThirtyTwoBitsUseTheWholeRange) {
    std::mt19937 engine(11);
    const uint64_t bound = 1ull << 40;
    bool above32 = false;
    for (int i = 0; i < 64; ++i) {
        uint64_t v = UniformBelow(engine, bound);
        ASSERT_LT(v, bound);
        above32 = above32 || v > 0xffffffffull;
    }
    EXPECT_TRUE(above32);
}

}  // namespace
