/*
 * Checks a last-in, first-out pool that can be filled from a list or start empty with a given
 * size. Sorted gets remove an object, random gets leave it in place, and both answer an empty pool
 * with nullopt and one error line.
 */
#include "utils/PoolSystem.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace {

using Mirel::Utils::PoolSystem;
using platform::LogCapture;
using platform::LogLevel;

constexpr const char* kEmptyLine = "No objects left in the pool!";

// Counts only exact matches at Error level, so a reworded message fails the tests.
int ErrorLines(const LogCapture& log) {
    int n = 0;
    for (const auto& e : log.entries)
        if (e.level == LogLevel::Error && e.message == kEmptyLine) ++n;
    return n;
}

TEST(PoolSystem, HandsOutTheLastEnumeratedFirstThenReportsEmpty) {
    const std::vector<std::string> objects{"a", "b", "c"};
    PoolSystem<std::string> pool(objects);
    LogCapture log;
    EXPECT_EQ(pool.GetObjectSorted(), "c");
    EXPECT_EQ(pool.GetObjectSorted(), "b");
    EXPECT_EQ(pool.GetObjectSorted(), "a");
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(pool.GetObjectSorted(), std::nullopt);
    EXPECT_EQ(ErrorLines(log), 1);
    EXPECT_EQ(log.entries.size(), 1u);
}

TEST(PoolSystem, RandomObjectOfASingleObjectPoolStaysInThePool) {
    // Braces pool the object 7; parentheses, as in pool(4) below, give a size and leave the pool
    // empty.
    PoolSystem<int> pool{7};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(pool.GetRandomObject(), 7);
    EXPECT_EQ(pool.Count(), 1u);
    EXPECT_EQ(pool.GetObjectSorted(), 7);
}

TEST(PoolSystem, RandomObjectReachesEveryPooledObject) {
    PoolSystem<int> pool{1, 2, 3};
    std::set<int> seen;
    for (int i = 0; i < 1000 && seen.size() < 3; ++i) seen.insert(*pool.GetRandomObject());
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(pool.Count(), 3u);
}

TEST(PoolSystem, EmptyPoolAnswersBothGetsWithTheErrorLine) {
    PoolSystem<int> pool(4);
    LogCapture log;
    EXPECT_EQ(pool.GetRandomObject(), std::nullopt);
    EXPECT_EQ(pool.GetObjectSorted(), std::nullopt);
    EXPECT_EQ(ErrorLines(log), 2);
}

// A pooled null pointer is a real entry: the returned optional holds nullptr, which differs from
// the nullopt of an empty pool. Duplicates are kept too, so &a comes out twice.
TEST(PoolSystem, AddToPoolPushesWithoutAnyTest) {
    int a = 1, b = 2;
    PoolSystem<int*> pool(0);
    pool.AddToPool(&a);
    pool.AddToPool(&a);  // the same object twice
    pool.AddToPool(nullptr);
    pool.AddToPool(&b);
    EXPECT_EQ(pool.GetObjectSorted(), &b);
    EXPECT_EQ(pool.GetObjectSorted(), nullptr);  // pooled as none, handed out as such
    EXPECT_EQ(pool.GetObjectSorted(), &a);
    EXPECT_EQ(pool.GetObjectSorted(), &a);
    EXPECT_EQ(pool.Count(), 0u);
}

// The action sees a count of 1, which proves that the object is already back when it runs.
TEST(PoolSystem, DestroyObjectPushesThenRunsTheAction) {
    PoolSystem<int> pool(2);
    std::size_t countSeenByAction = 0;
    pool.DestroyObject(5, [&] { countSeenByAction = pool.Count(); });
    EXPECT_EQ(countSeenByAction, 1u);
    EXPECT_EQ(pool.GetObjectSorted(), 5);
}

// The missing action is noticed only after the push, so the object stays pooled although the call
// throws.
TEST(PoolSystem, DestroyObjectWithoutActionPushesAndThenFails) {
    PoolSystem<int> pool(1);
    EXPECT_THROW(pool.DestroyObject(9, nullptr), std::invalid_argument);
    EXPECT_EQ(pool.GetObjectSorted(), 9);
}

TEST(PoolSystem, NegativeSizeIsRejected) { EXPECT_THROW(PoolSystem<int>(-1), std::invalid_argument); }

}  // namespace
