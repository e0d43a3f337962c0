/*
 * Drops enemy balls onto the player, onto a player's ball and onto other objects, and lets real
 * collisions decide what happens. A hit on the player costs up to three carried balls, a hit on a
 * player's ball destroys both, and other contacts leave the enemy ball alive. Tests hold the ball
 * in a Ref, which turns empty when the object is destroyed, and wait for that as the sign of a
 * hit.
 */
#include "enemies/EnemyBall.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "EnemyWorld.h"
#include "carrier/Transporter.h"
#include "framework/MirelEvents.h"
#include "platform/animation/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "player/Ball.h"

namespace enemies_test {
namespace {

using Code::ParticleType;
using platform::Ref;
using platform::SceneObject;
using platform::Vector3;

class EnemyBallTest : public EnemyWorld {
protected:
    // The player is made before the carrier, and the frame at the end lets the carrier take its
    // start balls, so tests begin with five.
    void SetUp() override {
        EnemyWorld::SetUp();
        MakeParticleManager();
        player = MakePlayer({0, 0, 0});
        carrier = MakeCarrier({0, 0.5f, -1});
        Frame();  // five carried balls
    }

    // An enemy ball dropped from just above `where`, already flying (as after a throw).
    Ref<SceneObject> DropEnemyBallOn(Vector3 where) {
        SceneObject* ball = platform::Resources::LoadPrefab("prefabs/EnemyBall").Instantiate(scene);
        ball->transform().setPosition(where + Vector3(0, 0.6f, 0));
        // The ball starts 0.6 above the target at 4 units/s downwards, so it covers that distance
        // within 0.15 s, well inside the time the tests allow.
        ball->AddComponent<platform::Rigidbody>()->setVelocity({0, -4, 0});
        return ball;
    }
    // Keeps carrying only `n` balls.
    void KeepCarried(std::size_t n) {
        while (carrier->currenBalls.size() > n) scene.Destroy(carrier->SpendBall()->gameObject());
        Frame();
    }

    Code::PlayerController* player = nullptr;
    Code::Transporter* carrier = nullptr;
};

// `left` is `carried` less three, but not below zero, and the level is lost when it reaches zero.
// 4 carried leaves one and plays on; 3 carried is the first count that loses.
struct PlayerHitCase {
    std::size_t carried;
    std::size_t left;
    bool lost;
};
void PrintTo(const PlayerHitCase& c, std::ostream* os) { *os << c.carried << " carried"; }

class EnemyBallPlayerHitTest : public EnemyBallTest, public ::testing::WithParamInterface<PlayerHitCase> {};

TEST_P(EnemyBallPlayerHitTest, HittingThePlayerKnocksThreeCarriedBallsOff) {
    const PlayerHitCase c = GetParam();
    KeepCarried(c.carried);
    Ref<SceneObject> ball = DropEnemyBallOn({0, 1.8f, 0});  // onto the head
    // Waits until the ball is gone, for at most one second; without a hit the checks below would
    // mean nothing.
    ASSERT_TRUE(RunUntil([&] { return !ball; }, 1));
    EXPECT_EQ(carrier->currenBalls.size(), c.left);
    EXPECT_EQ(Effects(ParticleType::Explosion), 1);
    EXPECT_EQ(Mirel::MirelEvents::endGame, c.lost);
    if (c.lost) {
        EXPECT_EQ(Mirel::MirelEvents::gameState, GameState::Fail);
    }
    // A lost level switches the player's animator off, but the trigger is still set on it.
    EXPECT_TRUE(player->animator->IsTriggerSet("damage"));
}

INSTANTIATE_TEST_SUITE_P(Carried, EnemyBallPlayerHitTest,
                         ::testing::Values(PlayerHitCase{5, 2, false}, PlayerHitCase{4, 1, false},
                                           PlayerHitCase{3, 0, true}, PlayerHitCase{1, 0, true}),
                         [](const auto& info) { return "Carrying" + std::to_string(info.param.carried); });

TEST_F(EnemyBallTest, HittingAPartOfThePlayerBelowItsRootCountsAsHittingThePlayer) {
    // A collider on a child object of the character (a backpack, say).
    SceneObject* pack = scene.CreateObject("Pack", &player->transform());
    // The box spans y from 0.7 to 1.3 behind the character, and the ball is aimed at its top face.
    // The hit has to be traced from this child up to the player.
    pack->transform().setLocalPosition({0, 1, -1.2f});
    pack->AddComponent<platform::BoxCollider>()->size = {0.6f, 0.6f, 0.6f};
    Ref<SceneObject> ball = DropEnemyBallOn({0, 1.3f, -1.2f});
    ASSERT_TRUE(RunUntil([&] { return !ball; }, 1));
    // The same loss as for a direct hit: 5 less 3.
    EXPECT_EQ(carrier->currenBalls.size(), 2u);
}

TEST_F(EnemyBallTest, MeetingOneOfThePlayersBallsDestroysBothAndCostsNothing) {
    // The ball is kinematic, so it hangs still at its spot, 4 units from the player, until it is
    // struck.
    SceneObject* mine = Spawn("Ball", {{"name", "Ball"},
                                       {"tag", "Ball"},
                                       {"position", {0, 2, -4}},
                                       {"components",
                                        {{{"type", "Rigidbody"}, {"isKinematic", true}},
                                         {{"type", "SphereCollider"}},
                                         {{"type", "Ball"}}}},
                                       {"children", {{{"name", "Body"}}}}});
    Ref<SceneObject> playerBall(mine);
    Ref<SceneObject> ball = DropEnemyBallOn({0, 2.5f, -4});
    ASSERT_TRUE(RunUntil([&] { return !ball; }, 1));
    EXPECT_FALSE(playerBall);
    // Two balls are destroyed, but just one explosion is shown.
    EXPECT_EQ(Effects(ParticleType::Explosion), 1);
    EXPECT_EQ(carrier->currenBalls.size(), 5u);
    EXPECT_FALSE(player->animator->IsTriggerSet("damage"));
}

// The cases include an enemy part, so enemy balls do no harm to their own side.
TEST_F(EnemyBallTest, AnythingElseItJustBouncesOff) {
    const struct {
        const char* name;
        const char* tag;
        bool enemy;
    } others[] = {{"Ground", "Ground", false}, {"Crate", "Untagged", false}, {"Grunt", "Part", true}};
    // The objects stand 10 units apart and away from the player, so each ball can meet only its
    // own target.
    float x = 10;
    for (const auto& o : others) {
        // The box is 1 high around y = 0, so its top is at 0.5, where the ball is aimed.
        nlohmann::json components = {{{"type", "BoxCollider"}, {"size", {2, 1, 2}}}};
        if (o.enemy) components.push_back({{"type", "Enemy"}});
        Spawn(o.name, {{"name", o.name}, {"tag", o.tag}, {"position", {x, 0, 10}}, {"components", components}});
        Ref<SceneObject> ball = DropEnemyBallOn({x, 0.5f, 10});
        // Long enough for the ball to land, which takes no more than 0.15 s, and to bounce.
        Run(0.5f);
        EXPECT_TRUE(ball) << o.name;
        EXPECT_TRUE(scene.Find(o.name)) << o.name;
        x += 10;
    }
    EXPECT_EQ(Effects(ParticleType::Explosion), 0);
    EXPECT_EQ(carrier->currenBalls.size(), 5u);
}

}  // namespace
}  // namespace enemies_test
