// A slot calls what was combined into it at the moment of the call, in order, however its list
// changes during the call, and within calls of itself.
#include <gtest/gtest.h>

#include <string>

#include "carrier/CallbackSlot.h"

using Code::CallbackSlot;

TEST(CallbackSlot, CallsTheCallablesCombinedBeforeTheCallInOrderWhateverTheyChange) {
    CallbackSlot<int> slot;
    std::string log;
    slot += [&](int n) {
        log += "a" + std::to_string(n);
        slot += [&](int m) { log += "late" + std::to_string(m); };  // waits for the next call
    };
    slot += [&](int n) {
        log += "b" + std::to_string(n);
        slot.Clear();  // the rest of this call still runs
    };
    slot += [&](int n) { log += "c" + std::to_string(n); };
    slot += std::function<void(int)>();  // an empty callable is never combined
    EXPECT_EQ(slot.size(), 3u);
    slot(1);
    EXPECT_EQ(log, "a1b1c1");
    EXPECT_TRUE(slot.empty()) << "cleared during the call";
    log.clear();
    slot(2);
    EXPECT_EQ(log, "") << "what was combined before the clear is gone with it";
}

TEST(CallbackSlot, ACallWithinACallGetsItsOwnListAndTheOuterOneCarriesOn) {
    CallbackSlot<int> slot;
    std::string log;
    slot += [&](int depth) {
        log += "(" + std::to_string(depth);
        if (depth < 3) slot(depth + 1);
        log += ")";
    };
    slot += [&](int depth) { log += "x" + std::to_string(depth); };
    for (int round = 0; round < 2; ++round) {  // the second round runs in the room the first made
        log.clear();
        slot(1);
        EXPECT_EQ(log, "(1(2(3)x3)x2)x1") << "round " << round;
    }
    CallbackSlot<int> copy = slot;  // a copy calls the same callables
    log.clear();
    copy(3);
    EXPECT_EQ(log, "(3)x3");
}
