// Steady frames take nothing from the heap: walking, charging with a balloon on the rope, a
// thrown balloon's flight, landing and pop, an obstacle's first break, an enemy's first throw
// and hit, a level's start, pickups collected in a fight, the first pairs of a crowded
// stretch, two bases attacking at once, and the bot's own frames, once the level has loaded.
// Counted with this program's own operator new (the thread playing the frames only) and the
// physics layer's count of Bullet's own blocks, over scripted runs of small levels. A count,
// not a time: the same script gives the same count on any machine.
// (Not built under the sanitizers: they bring their own operator new.)
#include <atomic>
#include <cstdlib>
#include <new>

#include "../integration/PlayRun.h"
#include "carrier/Collectable.h"
#include "enemies/EnemyBase.h"
#include "enemies/Obstacle.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsHeap.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"
#include "platform/services/SaveStore.h"

namespace {
// Only the thread that plays the frames counts: the save writer's thread may allocate while it
// writes, off the frame, whenever the scheduler lets it run.
thread_local bool counting = false;
std::atomic<long> news{0};

void* Take(std::size_t size) {
    if (counting) news.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
[[gnu::noinline]] void Give(void* p) noexcept { std::free(p); }
}  // namespace

void* operator new(std::size_t size) {
    if (void* p = Take(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Take(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Take(size); }
void operator delete(void* p) noexcept { Give(p); }
void operator delete[](void* p) noexcept { Give(p); }
void operator delete(void* p, std::size_t) noexcept { Give(p); }
void operator delete[](void* p, std::size_t) noexcept { Give(p); }

using testing_support::Ground;
using testing_support::Piece;
using testing_support::PlayRun;
using json = nlohmann::json;

namespace {

class SteadyFrames : public PlayRun {
protected:
    // What `n` frames took from the heap: the game's operator new and Bullet's blocks.
    struct Taken {
        long news = 0;
        std::uint64_t bullet = 0;
    };
    Taken CountedFrames(int n) {
        news = 0;
        const std::uint64_t bullet0 = platform::PhysicsHeapBlocks();
        counting = true;
        Frames(n);
        counting = false;
        return {news.load(), platform::PhysicsHeapBlocks() - bullet0};
    }
    static void ExpectNone(const Taken& t, const char* what) {
        EXPECT_EQ(t.news, 0) << what << ": operator new";
        EXPECT_EQ(t.bullet, 0u) << what << ": Bullet's blocks";
    }
};

}  // namespace

TEST_F(SteadyFrames, WalkingChargingAndAThrowAllocateNothing) {
    UseLevel(json::array({Ground(400)}));
    BootAndPlay();
    // Warm-up: a walk, eight throws (a balloon's whole life: rope, flight, landing, pop), so every
    // list the frame uses has grown to what it needs (the scene's moment lists take a few
    // lives of the pooled balloons and ropes to reach theirs).
    RunFor(1.0);
    for (int i = 0; i < 8; ++i) {
        HoldFor(0.6);
        RunFor(4.0);
    }
    ExpectNone(CountedFrames(120), "walking");
    Hold();
    Frames(3);  // the press hangs a balloon (its spawn is the press's, not the charge's)
    ExpectNone(CountedFrames(90), "charging");
    Lift();
    // A third balloon's whole life after the throw: the flight, the landing and the pop, and the
    // next balloon coming back from the pool. Unheard, as in a real run: a heard trace builds
    // its records.
    platform::Trace::ClearListeners();
    ExpectNone(CountedFrames(200), "after a throw");
}

// The level's first break: the pieces join the physics, tumble, grey, freeze and shrink away
// with the room the level's load made for them (tweens, records, lists, bursts). Broken as a
// balloon's hit breaks it (walking into it would also knock carried balloons off: the enemy
// case below covers those).
TEST_F(SteadyFrames, AnObstaclesFirstBreakAllocatesNothing) {
    UseLevel(json::array({Ground(400), Piece("prefabs/Obstacle", "Obstacle", 30)}));
    BootAndPlay();
    RunFor(0.5);
    auto* obstacle = platform::Scene::Active()->FindFirstObjectOfType<Code::Obstacle>();
    ASSERT_NE(obstacle, nullptr);
    platform::SaveStore::Main().Flush();  // the start's save is written on its own thread
    platform::Trace::ClearListeners();
    news = 0;
    const std::uint64_t bullet0 = platform::PhysicsHeapBlocks();
    counting = true;
    obstacle->Break();
    RunFor(2.5);  // the pieces' whole life
    counting = false;
    EXPECT_EQ(news.load(), 0) << "an obstacle's first break: operator new";
    EXPECT_EQ(platform::PhysicsHeapBlocks() - bullet0, 0u) << "an obstacle's first break: Bullet's blocks";
    EXPECT_TRUE(obstacle->breakedGo->activeSelf()) << "it broke";
    for (platform::Transform* piece : obstacle->breakedGo->transform().children())
        EXPECT_EQ(piece->gameObject().GetComponent<platform::Rigidbody>(), nullptr) << "a piece froze";
}

// An enemy base's first fight: the player walks in (the attack routines start), the enemy ball
// leaves the hand, becomes a body, flies and bursts on the character's head, and the balls it
// knocks off the carrier fall as bodies of their own, all with the room the level's load made.
TEST_F(SteadyFrames, AnEnemysThrowAndAHitAllocateNothing) {
    UseLevel(json::array({Ground(), Piece("prefabs/EnemyBaseSingle", "Base", 10)}));
    BootAndPlay();
    RunFor(0.2);
    platform::SaveStore::Main().Flush();
    platform::Trace::ClearListeners();
    news = 0;
    const std::uint64_t bullet0 = platform::PhysicsHeapBlocks();
    counting = true;
    const bool entered = RunUntilThat([&] { return bool(Player().subscribedEnemyBase); }, 5.0);
    const bool hit = entered && RunUntilThat([&] { return Carried() < 5; }, 6.0);
    RunFor(1.5);  // the knocked-off balls fall
    counting = false;
    ASSERT_TRUE(hit) << "an enemy ball arrived";
    EXPECT_EQ(news.load(), 0) << "an enemy's throw: operator new";
    EXPECT_EQ(platform::PhysicsHeapBlocks() - bullet0, 0u) << "an enemy's throw: Bullet's blocks";
}

// A level's start: the tap on the menu starts play, the analytics report of the start is
// written, the level's first frames of walking run, all with what the load made.
TEST_F(SteadyFrames, ALevelsStartAllocatesNothing) {
    UseLevel(json::array({Ground(400)}));
    ASSERT_TRUE(Boot());
    RunUntil(0.5);
    platform::SaveStore::Main().Flush();
    platform::Trace::ClearListeners();  // unheard, as in a real run
    news = 0;
    const std::uint64_t bullet0 = platform::PhysicsHeapBlocks();
    counting = true;
    Tap(0.5f, 0.25f);
    Frames(60);
    counting = false;
    ASSERT_EQ(Player().playerState, Code::PlayerState::Walking) << "the tap started play";
    EXPECT_EQ(news.load(), 0) << "a level's start: operator new";
    EXPECT_EQ(platform::PhysicsHeapBlocks() - bullet0, 0u) << "a level's start: Bullet's blocks";
}

// Pickups flying to the carrier while an enemy base fights: the lift, the move to a place, the
// punch at the end, and the new parent, with the room the level's load made. A few at once,
// so the carrier holds more children than it was built with.
TEST_F(SteadyFrames, PickupsCollectedDuringAFightAllocateNothing) {
    constexpr int kPickups = 4;
    json pieces = json::array({Ground(), Piece("prefabs/EnemyBaseSingle", "Base", 10)});
    for (int i = 0; i < kPickups; ++i) pieces.push_back(Piece("prefabs/Collectable", "Pickup", 40.0f + i));
    UseLevel(pieces);
    BootAndPlay();
    RunFor(0.2);
    std::vector<Code::Collectable*> loose;  // the carried balls are pickups too
    for (auto* c : platform::Scene::Active()->FindObjectsOfType<Code::Collectable>())
        if (c->gameObject().name == "Pickup") loose.push_back(c);
    ASSERT_EQ(loose.size(), static_cast<std::size_t>(kPickups));
    platform::SaveStore::Main().Flush();
    platform::Trace::ClearListeners();
    ASSERT_TRUE(RunUntilThat([&] { return bool(Player().subscribedEnemyBase); }, 5.0)) << "the fight began";
    const int carried = Carried();
    news = 0;
    const std::uint64_t bullet0 = platform::PhysicsHeapBlocks();
    counting = true;
    for (Code::Collectable* pickup : loose) ASSERT_TRUE(pickup->GoToTransporter(false)) << "as a balloon's touch collects it";
    RunFor(1.5);  // their flight and punch
    counting = false;
    EXPECT_EQ(Carried(), carried + kPickups) << "the pickups are carried";
    EXPECT_EQ(news.load(), 0) << "pickups collected in a fight: operator new";
    EXPECT_EQ(platform::PhysicsHeapBlocks() - bullet0, 0u) << "pickups collected in a fight: Bullet's blocks";
}

// The first pairs of the level's kinds: the character, the carrier and a hanging balloon meet
// each kind of piece for the first time (compounds with boxes, spheres and other compounds),
// and Bullet's algorithms, contact records and lists for them come from what the load made.
TEST_F(SteadyFrames, TheFirstPairOfEachKindAllocatesNothing) {
    // Crowded, as a long level's stretch is: many pairs at once, of every kind.
    json pieces = json::array({Ground(400)});
    for (int i = 0; i < 8; ++i) {
        const float z = 10.0f + 6.0f * static_cast<float>(i), side = i % 2 ? 1.0f : -1.0f;
        pieces.push_back(Piece("prefabs/Collectable", "Pickup", z));
        pieces.push_back(Piece("prefabs/Obstacle", "Obstacle", z + 2, 3 * side));
        pieces.push_back(Piece("prefabs/MagnetPost", "Magnet", z + 4, -2 * side));
        pieces.push_back(Piece("prefabs/Bomb", "Bomb", z + 1, 3.5f * side));
    }
    UseLevel(pieces);
    BootAndPlay();
    RunFor(0.2);
    platform::SaveStore::Main().Flush();
    platform::Trace::ClearListeners();
    const float z0 = PlayerZ();
    const Taken walk = CountedFrames(60 * 11);

    ASSERT_GT(PlayerZ(), z0 + 52) << "the character walked past the pieces";
    ExpectNone(walk, "the first pairs of a walk");
    Hold();
    Frames(3);
    ExpectNone(CountedFrames(60), "the first pairs of a hanging balloon");
    Lift();
}

// Two enemy bases' attack routines going at once (a base's routines may outlive its fight):
// the frames of all the level's routines were made at load, not only one base's.
TEST_F(SteadyFrames, TwoBasesAttackingAtOnceAllocateNothing) {
    UseLevel(json::array({Ground(), Piece("prefabs/EnemyBaseSingle", "Near", 10), Piece("prefabs/EnemyBaseTriple", "Far", 70)}));
    BootAndPlay();
    RunFor(0.2);
    Code::EnemyBase* far = nullptr;
    for (auto* base : platform::Scene::Active()->FindObjectsOfType<Code::EnemyBase>())
        if (base->gameObject().name == "Far") far = base;
    ASSERT_NE(far, nullptr);
    auto* body = Player().GetComponent<platform::Collider>();
    ASSERT_NE(body, nullptr);
    platform::SaveStore::Main().Flush();
    platform::Trace::ClearListeners();
    ASSERT_TRUE(RunUntilThat([&] { return bool(Player().subscribedEnemyBase); }, 5.0)) << "the near base's fight began";
    news = 0;
    const std::uint64_t bullet0 = platform::PhysicsHeapBlocks();
    counting = true;
    far->OnTriggerEnter(*body);  // as if the far base's zone reached the character too
    RunFor(0.5);
    counting = false;
    EXPECT_EQ(news.load(), 0) << "two bases' routines: operator new";
    EXPECT_EQ(platform::PhysicsHeapBlocks() - bullet0, 0u) << "two bases' routines: Bullet's blocks";
}

// The bot's frames: it starts the level, walks, aims at a base's enemy and throws, with room it
// made before play.
TEST_F(SteadyFrames, TheBotsFramesAllocateNothing) {
    options.autoplay = true;
    UseLevel(json::array({Ground(), Piece("prefabs/EnemyBaseSingle", "Base", 10)}));
    ASSERT_TRUE(Boot());
    RunUntil(0.5);
    platform::SaveStore::Main().Flush();
    platform::Trace::ClearListeners();
    const Taken fight = CountedFrames(60 * 8);
    ASSERT_TRUE(Player().subscribedEnemyBase || Player().playerState == Code::PlayerState::Walking) << "the bot played";
    ExpectNone(fight, "the bot's frames");
}
