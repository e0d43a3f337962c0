/*
 * Plays the game's own templates and tuning in the test scene, so that a template which no longer
 * fits the code fails here. SetUp copies the template files and rewrites GameData, and Build then
 * lays the ground, creates the player and the carrier and runs one frame. One test checks the
 * parts and references found on the templates, the other drives a charge and a throw through
 * finger events and measures where the ball comes down. Build must run before either test touches
 * `player` or `carrier`, which it fills.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SpringJoint.h"
#include "player/MirelRope.h"
#include "player/Rope.h"
#include "player/RopeController.h"
#include "tests/player/PlayerScene.h"

using platform::Vector3;

namespace {

// The game's own player, ball, rope, pickup and carrier templates (and the player's animator
// controller), played on a flat ground strip with the game's own tuning.
class PlayerTemplatesTest : public bt_test::PlayerScene {
protected:
    void SetUp() override {
        PlayerScene::SetUp();
        for (const char* path : {"prefabs/Player", "prefabs/Ball", "prefabs/Rope", "prefabs/Collectable",
                                 "prefabs/Carrier", "animation/Player", "prefabs/effects/ChargeSparkle"})
            CopyGameAsset(path);
        // Read from the game's real GameData, so retuning the throw there can move the landing out
        // of the range checked below.
        nlohmann::json game = nlohmann::json::parse(std::ifstream(std::string(BT_ASSETS_DIR) + "/GameData.json"));
        nlohmann::json tuning = game["config"];
        tuning["ball"] = {{"template", "prefabs/Ball"}};
        tuning["collectable"] = {{"template", "prefabs/Collectable"}};
        // Build leaves the ground on its default layer, so the configured list has to name layer 0
        // or the mover would not accept that ground.
        tuning["layerName"] = {0};
        tuning.erase("enemyBall");  // no enemies on this strip
        // Replaces the GameData that PlayerScene::SetUp has just written, and has to do so before
        // anything loads it.
        WriteAsset("GameData", {{"type", "GameConfig"},
                                {"levelsData", {{"asset", "LevelsData"}}},
                                {"userInput", {{"asset", "UserInput"}}},
                                {"config", tuning}});
    }

    void CopyGameAsset(const std::string& path) {
        std::filesystem::path to = root / "assets" / (path + ".json");
        // copy_file does not create missing folders, and paths such as
        // prefabs/effects/ChargeSparkle are nested.
        std::filesystem::create_directories(to.parent_path());
        std::filesystem::copy_file(std::string(BT_ASSETS_DIR) + "/" + path + ".json", to,
                                   std::filesystem::copy_options::overwrite_existing);
    }

    // Ground strip, the player at the start of it, the carrier following the player.
    void Build() {
        platform::SceneObject* ground = scene.CreateObject("Ground");
        ground->tag = "Ground";
        // Centre at -0.5 with a height of 1 puts the top at y = 0, where the player starts; a
        // length of 140 around z = 60 reaches from -10 to 130, beyond the longest throw accepted.
        ground->transform().setPosition({0, -0.5f, 60});
        ground->transform().setLocalScale({8, 1, 140});
        ground->AddComponent<platform::BoxCollider>();
        AddParticleManager();
        player = platform::Resources::LoadPrefab("prefabs/Player").Instantiate({0, 0, 0}, platform::Quaternion::identity())
                     ->GetComponent<Code::PlayerController>();
        ASSERT_NE(player, nullptr);
        carrier = platform::Resources::LoadPrefab("prefabs/Carrier").Instantiate({0, 1, -1}, platform::Quaternion::identity())
                      ->GetComponent<Code::Transporter>();
        ASSERT_NE(carrier, nullptr);
        // Set before the first frame, so that the carrier has its target when its first update
        // runs.
        carrier->target = &player->transform();
        Tick();
    }
};

TEST_F(PlayerTemplatesTest, TemplatesLoadWithEverythingTheCodeLooksFor) {
    for (const char* path : {"prefabs/Player", "prefabs/Ball", "prefabs/Rope", "prefabs/Collectable", "prefabs/Carrier"})
        EXPECT_NO_THROW(platform::CheckTemplate(scene, platform::Resources::LoadPrefab(path))) << path;
    Build();
    EXPECT_TRUE(player->head);
    EXPECT_TRUE(player->ballSpawnPoint);
    EXPECT_TRUE(player->ropePosition);
    EXPECT_TRUE(player->animator);
    EXPECT_NE(player->GetComponent<platform::Rigidbody>(), nullptr);
    EXPECT_NE(player->GetComponent<Code::RigidbodyMover>(), nullptr);
    EXPECT_NE(player->GetComponent<Code::RopeController>(), nullptr);
    EXPECT_EQ(carrier->currenBalls.size(), 5u);
    EXPECT_GE(carrier->localPositions.size(), 30u) << "room for the pickups of a level";

    platform::SceneObject* ball = Config().ball.Instantiate();
    EXPECT_EQ(ball->tag, "Ball");
    EXPECT_NE(ball->GetComponent<Code::Ball>()->rb.get(), nullptr);
    EXPECT_NE(ball->GetComponent<Code::Ball>()->joint.get(), nullptr);
    EXPECT_NE(ball->GetComponent<platform::Collider>(), nullptr);
    // Looked up by index, so a child placed before Body in the template fails here.
    EXPECT_EQ(ball->transform().GetChild(0)->gameObject().name, "Body");

    platform::SceneObject* pickup = Config().collectable.Instantiate();
    EXPECT_TRUE(pickup->GetComponent<platform::Collider>()->isTrigger);
    EXPECT_EQ(pickup->GetComponent<platform::Rigidbody>(), nullptr);
}

TEST_F(PlayerTemplatesTest, AFullChargeFromTheTemplatesLandsFarAhead) {
    Build();
    StartPlay();
    FingerDown();
    // Read with no frame in between: the ball has to exist as soon as the finger event has been
    // handled.
    Code::Ball* ball = player->CurrentBall();
    ASSERT_NE(ball, nullptr);
    ASSERT_EQ(scene.FindObjectsOfType<Code::Rope>().size(), 1u) << "the rope came with the ball";
    for (int i = 0; i < 120; ++i) {  // 2.4 s of charge, past full size, the finger held still
        FingerUpdate();
        Tick();
    }
    // Taken before the release because the ball may be destroyed in flight; the Ref then tests
    // false, which a raw pointer could not show.
    platform::Ref<Code::Ball> thrown(ball);
    // Measured at the release, since the character may have walked during the charge.
    const float startZ = player->transform().position().z;
    FingerUp();
    float landedZ = 0;
    // Waits at most 150 frames, 3 s. If no landing is seen, landedZ stays 0 and the lower bound
    // below fails.
    for (int i = 0; i < 150 && thrown; ++i) {
        Tick();
        // Tested again because this very Tick may have destroyed the ball. The joint must be gone
        // too, or a ball still held low would count as landed.
        if (thrown && thrown->transform().position().y < 0.6f && !thrown->joint) {
            landedZ = thrown->transform().position().z;
            break;
        }
    }
    // Far down the road, short of the level's far end.
    EXPECT_GT(landedZ - startZ, 30) << "lands " << landedZ - startZ << " ahead";
    EXPECT_LT(landedZ - startZ, 45) << "lands " << landedZ - startZ << " ahead";
    EXPECT_NEAR(player->transform().position().y, 0, 0.05f) << "the character stays on the ground";
}

}  // namespace
