/*
 * Checks the zone that stops the player until its enemies are dead and meanwhile makes them
 * attack. The base lists its enemies in hierarchy order, starts one routine for each when the
 * player enters, and releases the player when the last one dies. Tests build the base from JSON,
 * walk the player into its trigger frame by frame, and read the attack triggers after each frame.
 * MakeBase has to come before RecordAttacks, which sizes its lists by the enemies found, and
 * attacks are seen only while the game state is Game.
 */
#include "enemies/EnemyBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "EnemyWorld.h"
#include "enemies/Enemy.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace enemies_test {
namespace {

using Code::Enemy;
using Code::EnemyBase;
using Code::PlayerState;
using platform::Ref;

class EnemyBaseTest : public EnemyWorld {
protected:
    void SetUp() override {
        EnemyWorld::SetUp();
        MakeParticleManager();
        // Each enemy needs an Animator, because its attacks are observed as a trigger set there.
        WriteAsset("prefabs/Grunt", {{"name", "Grunt"},
                                     {"components", {{{"type", "Enemy"}, {"hand", {{"ref", "Hand"}}}}, {{"type", "Animator"}}}},
                                     {"children",
                                      {{{"name", "Hand"}, {"position", {0, 1.5, 0}}},
                                       {{"name", "Body"}, {"components", {{{"type", "BoxCollider"}}}}}}}});
    }

    // A zone at z = 5 with `count` unguarded enemies standing 8 further on, E1 first.
    EnemyBase* MakeBase(int count) {
        // Positions are relative to the base: E1, E2 and E3 stand at x = -2, 0 and 2, and at z =
        // 13 in the world, beyond the end of a walk.
        nlohmann::json children = nlohmann::json::array();
        for (int i = 1; i <= count; ++i)
            children.push_back({{"template", "prefabs/Grunt"}, {"name", "E" + std::to_string(i)}, {"position", {2.0 * i - 4, 0, 8}}});
        // The trigger is 1 deep around z = 5, so a player walking from z = 0 meets it near 4.5 and
        // would be past it after 5.5.
        base = Spawn("Base", {{"name", "Base"},
                              {"position", {0, 0, 5}},
                              {"components",
                               {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {8, 4, 1}}, {"center", {0, 2, 0}}},
                                {{"type", "EnemyBase"}}}},
                              {"children", children}})
                   ->GetComponent<EnemyBase>();
        // The base removes the dead from its own list, so this second list keeps the numbers of
        // E1, E2 and so on unchanged. It is appended to, so it must be cleared before another base
        // is made.
        for (const auto& e : base->enemies) all.push_back(e);
        return base;
    }
    // Enemy numbers start at 1. The enemy must not have been destroyed yet, as the reference is
    // followed here.
    Enemy& E(int i) { return *all.at(i - 1); }

    // The player walks along +z at 5 units/s from z = 0 until it is held (or `seconds` pass).
    bool WalkIn(Code::PlayerController& player, float seconds = 2) {
        // Gives true as soon as the player is set to Waiting, and false when the time runs out.
        // Two seconds cover 10 units, enough to cross the whole zone.
        player.playerState = PlayerState::Walking;
        return RunUntil(
            [&] {
                // The player is moved only while walking, so it stays where the base stopped it.
                if (player.playerState == PlayerState::Walking)
                    player.transform().setPosition(player.transform().position() + platform::Vector3(0, 0, 0.1f));
                return player.playerState == PlayerState::Waiting;
            },
            seconds);
    }

    // Records, per enemy, the game times at which its "attack" trigger was set.
    void RecordAttacks() {
        // Starts again with an empty list for each enemy, so a second recording does not mix with
        // the first.
        attacks.assign(all.size(), {});
        afterFrame = [this] {
            for (std::size_t i = 0; i < all.size(); ++i) {
                // An enemy may be destroyed during a recording; its list then simply stops
                // growing.
                if (!all[i]) continue;
                platform::Animator& a = *all[i]->animator;
                if (!a.IsTriggerSet("attack")) continue;
                attacks[i].push_back(platform::Time::time());
                // Cleared once noted, so that one attack is not recorded again in the following
                // frames.
                a.ResetTrigger("attack");
            }
        };
    }

    EnemyBase* base = nullptr;
    std::vector<Ref<Enemy>> all;
    std::vector<std::vector<float>> attacks;
};

// B is found although it sits one level deeper, and Benched is left out because its parent is
// inactive. No frame runs before the check, so the list is ready once the prefab is instantiated.
TEST_F(EnemyBaseTest, CollectsItsActiveEnemiesInHierarchyOrder) {
    WriteAsset("prefabs/Squad", {{"name", "Squad"},
                                 {"components", {{{"type", "EnemyBase"}}}},
                                 {"children",
                                  {{{"template", "prefabs/Grunt"}, {"name", "A"}},
                                   {{"name", "Row"}, {"children", {{{"template", "prefabs/Grunt"}, {"name", "B"}}}}},
                                   {{"name", "Off"}, {"active", false}, {"children", {{{"template", "prefabs/Grunt"}, {"name", "Benched"}}}}},
                                   {{"template", "prefabs/Grunt"}, {"name", "C"}}}}});
    auto* squad = platform::Resources::LoadPrefab("prefabs/Squad").Instantiate(scene)->GetComponent<EnemyBase>();
    std::vector<std::string> names;
    for (const auto& e : squad->enemies) names.push_back(e->gameObject().name);
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(squad->GetEnemy()->gameObject().name, "A");
}

TEST_F(EnemyBaseTest, EnteringHoldsThePlayerOnceAndStartsEveryEnemysAttacks) {
    auto* player = MakePlayer({0, 0, 0});
    MakeBase(2);
    ASSERT_TRUE(WalkIn(*player));
    EXPECT_EQ(player->subscribedEnemyBase.get(), base);
    EXPECT_FALSE(base->GetComponent<platform::Collider>()->enabled()) << "the zone is switched off";
    // One routine for each of the two enemies.
    EXPECT_EQ(base->RunningRoutines(), 2u);

    // Let go by hand, walk out and back in: the base does not hold the player again.
    player->ExitEnemyBase();
    player->transform().setPosition({0, 0, 0});
    // False means that the player was not held during a walk of 10 units, right through the zone.
    EXPECT_FALSE(WalkIn(*player, 2));
    EXPECT_EQ(player->playerState, PlayerState::Walking);
    // Still two: the second passage did not start another set of routines.
    EXPECT_EQ(base->RunningRoutines(), 2u);
}

TEST_F(EnemyBaseTest, OnlyThePlayerCharacterIsHeld) {
    // Parked well outside, so the zone can be touched only by the stray body.
    auto* player = MakePlayer({0, 0, -20});
    MakeBase(1);
    // Starts inside the trigger, which reaches from y = 0 to 4, so a contact is certain without
    // any walking.
    Spawn("Stray", {{"name", "Stray"},
                    {"position", {0, 3, 5}},
                    {"components", {{{"type", "Rigidbody"}}, {{"type", "SphereCollider"}, {"radius", 0.3}}}}});
    Run(1);
    EXPECT_TRUE(base->GetComponent<platform::Collider>()->enabled());
    EXPECT_EQ(base->RunningRoutines(), 0u);
    EXPECT_FALSE(player->subscribedEnemyBase);
}

// Kill orders, by enemy number (hierarchy order E1, E2, E3).
class EnemyBaseKillOrderTest : public EnemyBaseTest, public ::testing::WithParamInterface<std::vector<int>> {};

// For the order 2, 3, 1 the target is E1 after the first and second kill, and there is none after
// the third. The player has to stay held for as long as one enemy lives.
TEST_P(EnemyBaseKillOrderTest, TheTargetIsAlwaysTheFirstSurvivorAndTheLastDeathReleasesThePlayerAtOnce) {
    auto* player = MakePlayer({0, 0, 0});
    MakeBase(3);
    int cleared = 0;
    base->baseCleared.Subscribe(this, [&] { ++cleared; });
    ASSERT_TRUE(WalkIn(*player));

    std::vector<int> alive{1, 2, 3};
    for (int victim : GetParam()) {
        ASSERT_EQ(player->playerState, PlayerState::Waiting);
        E(victim).GetDamage(1);
        // Erasing keeps the hierarchy order, so the front of this list is the target the base
        // should name.
        alive.erase(std::find(alive.begin(), alive.end(), victim));
        // The last kill has different expectations, which are checked after the loop.
        if (alive.empty()) break;
        EXPECT_EQ(base->GetEnemy(), &E(alive.front())) << "after killing E" << victim;
        EXPECT_EQ(base->enemies.size(), alive.size());
        EXPECT_EQ(cleared, 0);
    }
    // Same step as the last death, no frame in between.
    EXPECT_TRUE(base->enemies.empty());
    EXPECT_EQ(player->playerState, PlayerState::Walking);
    EXPECT_FALSE(player->subscribedEnemyBase);
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(base->GetEnemy(), nullptr);
}

// The orders begin with the first, the last and the middle enemy, so the target both stays and
// changes between kills.
INSTANTIATE_TEST_SUITE_P(Orders, EnemyBaseKillOrderTest,
                         ::testing::Values(std::vector<int>{1, 2, 3}, std::vector<int>{3, 2, 1}, std::vector<int>{2, 3, 1},
                                           std::vector<int>{3, 1, 2}));

TEST_F(EnemyBaseTest, ABaseWithNoEnemiesLeftLetsThePlayerThroughAndStaysArmed) {
    auto* player = MakePlayer({0, 0, 0});
    MakeBase(2);
    E(1).GetDamage(1);
    E(2).GetDamage(1);  // both die before the player arrives
    player->playerState = PlayerState::Walking;
    bool entered = false;
    // Hold the state at Waiting from outside: a release by the base must write Walking again.
    for (int i = 0; i < 100 && !entered; ++i) {
        // Written anew before each frame, so a Walking state seen after the frame can only come
        // from the base. The player is moved directly, since WalkIn would take this Waiting for a
        // hold.
        player->playerState = PlayerState::Waiting;
        player->transform().setPosition(player->transform().position() + platform::Vector3(0, 0, 0.1f));
        Frame();
        entered = player->playerState == PlayerState::Walking;
    }
    EXPECT_TRUE(entered) << "ExitEnemyBase was called on entry";
    // Unlike an entry with living enemies, this one leaves the trigger on and starts no routine.
    EXPECT_TRUE(base->GetComponent<platform::Collider>()->enabled());
    EXPECT_EQ(base->RunningRoutines(), 0u);
    EXPECT_FALSE(player->subscribedEnemyBase);
}

// ---- the attack rhythm ---------------------------------------------------------------------

TEST_F(EnemyBaseTest, EnemiesAttackOneTwoAndThreeSecondsAfterEntryThenEveryFewSecondsWhilePlaying) {
    Mirel::MirelEvents::gameState = GameState::Game;
    auto* player = MakePlayer({0, 0, 0});
    MakeBase(3);
    ASSERT_TRUE(WalkIn(*player));
    // Read right after WalkIn returns, so it is the time of the frame in which the player was
    // stopped.
    const float entry = platform::Time::time();
    RecordAttacks();
    Run(20);

    const auto& config = platform::Resources::Load<Mirel::SOCodes::GameConfig>("GameData")->config;
    std::vector<float> gaps;
    for (int k = 0; k < 3; ++k) {
        ASSERT_GE(attacks[k].size(), 4u) << "enemy " << k + 1;
        EXPECT_GE(attacks[k][0] - entry, k + 1 - 1e-3f) << "enemy " << k + 1;
        // A wait can end only on a frame, so an attack may come up to one step late; 1e-3 allows
        // for rounding.
        EXPECT_LE(attacks[k][0] - entry, k + 1 + kStep + 1e-3f) << "enemy " << k + 1;
        for (std::size_t i = 1; i < attacks[k].size(); ++i) {
            const float gap = attacks[k][i] - attacks[k][i - 1];
            EXPECT_GE(gap, config.enemyThrowRate.x - 1e-3f);
            EXPECT_LE(gap, config.enemyThrowRate.y + kStep + 1e-3f);
            gaps.push_back(gap);
        }
    }
    // A rate drawn once and then reused could still pass the limits above; the spread across all
    // gaps shows that the waits differ.
    EXPECT_GT(*std::max_element(gaps.begin(), gaps.end()) - *std::min_element(gaps.begin(), gaps.end()), 0.2f)
        << "each wait is a fresh random draw";
}

TEST_F(EnemyBaseTest, TheRhythmFollowsTheSeededRandomSource) {
    auto attackTimes = [this](unsigned seed) {
        // Each run rebuilds the world and sets the clock back, so the recorded times of two runs
        // can be compared exactly.
        scene.Clear();
        platform::PhysicsWorld::Main().Reset();
        platform::Tweens::Main().Clear();
        platform::Time::Reset();
        // Without this the enemies of the previous run would keep the first places, and the new
        // ones would get the wrong numbers.
        all.clear();
        Mirel::MirelEvents::gameState = GameState::Game;
        auto* player = MakePlayer({0, 0, 0});
        MakeBase(2);
        // Seeded after the scene is built and before entry, so random draws made while building
        // cannot shift the waits.
        platform::Random::InitState(seed);
        EXPECT_TRUE(WalkIn(*player));
        RecordAttacks();
        Run(15);
        // The hook is removed before the next run clears the scene, so it does not run while the
        // world is rebuilt.
        afterFrame = nullptr;
        return attacks;
    };
    const auto first = attackTimes(7);
    EXPECT_EQ(attackTimes(7), first);
    EXPECT_NE(attackTimes(8), first);
}

TEST_F(EnemyBaseTest, AttacksComeOnlyWhileTheGameIsInPlayButTheRhythmGoesOn) {
    auto* player = MakePlayer({0, 0, 0});
    MakeBase(2);
    ASSERT_TRUE(WalkIn(*player));
    RecordAttacks();
    Run(6);  // still booting: the routines tick but nobody attacks
    EXPECT_TRUE(attacks[0].empty() && attacks[1].empty());
    EXPECT_EQ(base->RunningRoutines(), 2u);

    // The player does not enter again: the routines that were already running begin to attack once
    // the state allows it.
    Mirel::MirelEvents::gameState = GameState::Game;
    Run(6);
    EXPECT_FALSE(attacks[0].empty());
    EXPECT_FALSE(attacks[1].empty());

    Mirel::MirelEvents::gameState = GameState::Win;  // the end of play
    const std::size_t before = attacks[0].size() + attacks[1].size();
    Run(12);
    // The end of play silences the enemies, but the routines are still counted as running
    // afterwards.
    EXPECT_EQ(attacks[0].size() + attacks[1].size(), before);
    EXPECT_EQ(base->RunningRoutines(), 2u);
}

TEST_F(EnemyBaseTest, TheRoutinesOutliveTheirEnemiesAndEndWithTheBase) {
    Mirel::MirelEvents::gameState = GameState::Game;
    auto* player = MakePlayer({0, 0, 0});
    MakeBase(3);
    ASSERT_TRUE(WalkIn(*player));
    RecordAttacks();
    E(1).GetDamage(1);  // dead: its routine goes on with nothing to show
    // A dead enemy's object still exists and keeps its routine, while a destroyed one ends it: of
    // three routines two remain.
    scene.Destroy(E(2).gameObject());  // gone altogether: its routine ends quietly
    Run(6);
    EXPECT_EQ(base->RunningRoutines(), 2u);
    // Six seconds are enough for E3, whose first attack is due after three.
    EXPECT_FALSE(attacks[2].empty());

    // Deactivating the base stops its routines at once, without a frame in between.
    base->gameObject().SetActive(false);
    EXPECT_EQ(base->RunningRoutines(), 0u);
    const std::size_t before = attacks[2].size();
    // Switching the base on again does not bring them back, since they are started by the player's
    // entry.
    base->gameObject().SetActive(true);
    Run(10);
    EXPECT_EQ(attacks[2].size(), before) << "deactivation ended the rhythm for good";
}

}  // namespace
}  // namespace enemies_test
