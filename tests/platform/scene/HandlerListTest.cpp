/*
 * Checks how a handler list keeps and calls its subscribers: in what order, when a handler changes
 * the list during a raise, after an owner is destroyed, and from several threads. A handler is
 * subscribed together with its owner's address, and Raise passes one value to the handlers.
 * Listener and Target only record calls, so the log or the hit count shows who was called.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/core/Threads.h"
#include "platform/scene/HandlerList.h"
#include "platform/scene/Scene.h"

using namespace platform;

namespace {

struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void On(int v) { log->push_back(name + std::to_string(v)); }
    void Other(int v) { log->push_back(name + "other" + std::to_string(v)); }
};

TEST(HandlerList, CallsInSubscriptionOrderAndUnsubscribesTheSamePair) {
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    HandlerList<int> list;
    list.Subscribe(&a, &Listener::On);
    list.Subscribe(&b, &Listener::On);
    list.Subscribe(&a, &Listener::Other);
    list.Unsubscribe(&a, &Listener::On);
    list.Unsubscribe(&b, &Listener::Other);  // never subscribed: no change
    list.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"b1", "aother1"}));
}

TEST(HandlerList, SubscribersAddedDuringARaiseWaitForTheNextOne) {
    HandlerList<int> list;
    std::vector<int> seen;
    list.Subscribe(&seen, [&](int v) {
        seen.push_back(v);
        if (v == 1) {
            list.Subscribe(&list, [&](int w) { seen.push_back(100 + w); });
            list.Raise(2);  // a nested raise begins later, so it sees the new handler
        }
    });
    list.Raise(1);
    // The first raise does not reach the handler added within it, or 101 would be in the list too.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 102}));
}

struct Target : Component {
    int hits = 0;
    void On(int) { ++hits; }
};

TEST(HandlerList, SkipsHandlersWhoseComponentIsDestroyed) {
    Scene scene;
    auto* obj = scene.CreateObject("t");
    auto* t = obj->AddComponent<Target>();
    HandlerList<int> list;
    list.Subscribe(t, &Target::On);
    list.Raise(0);
    EXPECT_EQ(t->hits, 1);
    scene.Destroy(*obj);
    // Destroy only marks the object; the component is gone after this flush.
    scene.FlushDestroyed();
    list.Raise(0);  // would touch freed memory if called (ASan run catches it)
    // The dead handler is passed over but not taken out, so it still counts.
    EXPECT_EQ(list.Count(), 1u);
}

TEST(HandlerList, ConcurrentSubscribersAreNeverLost) {
    if (!platform::kThreadsAvailable) GTEST_SKIP() << "this build has no threads";

    HandlerList<int> list;
    constexpr int kThreads = 8, kEach = 500;
    std::vector<std::thread> threads;
    std::vector<int> owners(kThreads * kEach);
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                // Each subscription has an owner of its own, as the vector is never resized. Half
                // of each thread's 500 are removed again, leaving 8 * 250 = 2000.
                list.Subscribe(&owners[t * kEach + i], [](int) {});
                if (i % 2) list.Unsubscribe(&owners[t * kEach + i]);
            }
        });
    for (int i = 0; i < 1000; ++i) list.Raise(i);  // raising while they subscribe
    for (auto& th : threads) th.join();
    EXPECT_EQ(list.Count(), static_cast<std::size_t>(kThreads * kEach / 2));
}

}  // namespace
