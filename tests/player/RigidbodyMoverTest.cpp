/*
 * Checks that the mover sets the character on the right ground, walks it forward and reports its
 * speed to the animator. Each test builds the player through Play and then runs frames of 0.02 s
 * with one physics step each, which gives the expected distances. The character waits until
 * StartPlay.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "tests/player/PlayerScene.h"

using Code::PlayerState;
using Code::RigidbodyMover;
using platform::Vector3;

namespace {

class RigidbodyMoverTest : public bt_test::PlayerScene {
protected:
    // A slab whose top is at y = `top`, under the whole walk.
    platform::SceneObject* AddGround(const std::string& tag, int layer, float top) {
        platform::SceneObject* ground = scene.CreateObject("Strip" + std::to_string(layer));
        ground->tag = tag;
        ground->layer = layer;
        // The slab is 1 high, so its centre lies half a unit below the top: for 1.5 it spans 0.5
        // to 1.5.
        ground->transform().setPosition({0, top - 0.5f, 0});
        ground->AddComponent<platform::BoxCollider>()->size = {20, 1, 200};
        return ground;
    }
    void Play() {
        AddPlayer();
        mover = player->GetComponent<RigidbodyMover>();
    }
    RigidbodyMover* mover = nullptr;
};

TEST_F(RigidbodyMoverTest, KeepsTheCharacterOnGroundOfTheConfiguredLayerAndTag) {
    struct Case {
        const char* tag;
        int layer;
        bool snaps;
    };
    // The tuning names layer 8. The second case has the wrong tag and the third the wrong layer,
    // so each condition is shown to be needed.
    for (const Case& c : {Case{"Ground", 8, true}, Case{"Untagged", 8, false}, Case{"Ground", 3, false}}) {
        SCOPED_TRACE(testing::Message() << c.tag << " on layer " << c.layer);
        Restart();
        Play();
        AddGround(c.tag, c.layer, 1.5f);
        // The body is kinematic and without gravity, so it stays at 4 unless the mover sets it
        // down.
        player->transform().setPosition({0, 4, 0});
        platform::LogCapture log;
        Tick();
        EXPECT_NEAR(player->transform().position().y, c.snaps ? 1.5f : 4.0f, 1e-4f);
        EXPECT_EQ(log.Count("Strip" + std::to_string(c.layer)), c.snaps ? 1 : 0) << "the ground's name, every step";
    }
}

TEST_F(RigidbodyMoverTest, WalksAlongItsOwnForwardOnlyWhileWalking) {
    Play();
    // A quarter turn points forward along x, which tells the character's own forward from the
    // world's z.
    player->transform().setEulerAngles({0, 90, 0});
    Ticks(10);
    EXPECT_NEAR(player->transform().position().x, 0, 1e-5f) << "Waiting from creation";
    StartPlay();
    Ticks(10);
    EXPECT_NEAR(player->transform().position().x, 10 * 5 * 0.02f, 1e-4f);
    EXPECT_NEAR(player->transform().position().z, 0, 1e-4f);
    mover->speed = 2;
    Ticks(10);
    // The first walk ended at x = 1; ten steps at speed 2 add 0.4, so a changed speed applies at
    // once.
    EXPECT_NEAR(player->transform().position().x, 1 + 10 * 2 * 0.02f, 1e-4f);
}

TEST_F(RigidbodyMoverTest, TellsTheAnimatorTheMeasuredSpeed) {
    Play();
    player->transform().setPosition({0, 0, 10});
    Tick();
    // The first measurement counts from the world origin over one step.
    EXPECT_NEAR(player->animator->GetFloat("speed"), 10 / 0.02f, 1e-2f);
    Tick();
    EXPECT_NEAR(player->animator->GetFloat("speed"), 0, 1e-4f) << "standing";
    StartPlay();
    Tick();
    EXPECT_NEAR(player->animator->GetFloat("speed"), 0, 1e-4f) << "the step's own move is measured next step";
    Tick();
    // The step before moved 5 * 0.02 = 0.1, and 0.1 / 0.02 gives 5.
    EXPECT_NEAR(player->animator->GetFloat("speed"), 5, 1e-3f);
}

}  // namespace
