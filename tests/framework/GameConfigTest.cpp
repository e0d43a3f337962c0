/*
 * Checks the configuration asset: its built-in defaults, how authored JSON overrides them, which
 * layer mask forms are accepted, and that the level number lives in the save store. Asset tests
 * write their JSON first and then call Data(), which loads it.
 */
#include <gtest/gtest.h>

#include "framework/GameConfig.h"
#include "platform/scene/Scene.h"
#include "tests/framework/GameTestScene.h"

using Mirel::SOCodes::Config;

namespace {

// These values apply wherever an asset leaves a field out, so changing one alters the behaviour of
// such assets.
TEST(Config, NewRecordHasTheTuningDefaults) {
    Config c;
    EXPECT_EQ(c.throwForce, 50);
    EXPECT_EQ(c.tension, 10);
    EXPECT_EQ(c.ballScaleSpeed, 2);
    EXPECT_EQ(c.loseBallCountWhenCollision, 3);
    EXPECT_EQ(c.enemyThrowForce, 10);
    EXPECT_EQ(c.throwDirection, platform::Vector3(0, 0, 0));
    EXPECT_EQ(c.ballScaleRange, platform::Vector2(0, 0));
    EXPECT_FALSE(c.ball);
    EXPECT_FALSE(c.collectable);
    EXPECT_TRUE(c.tensionGradient.empty());
    EXPECT_EQ(c.layerName.value, 0u);
}

class ConfigAsset : public bt_test::GameTestScene {};

TEST_F(ConfigAsset, ReadsAuthoredValuesAndKeepsTheRestAtDefaults) {
    WriteAsset("LevelPrefabs/Ball", {{"name", "Ball"}});
    WriteAsset("GameData", {{"type", "GameConfig"},
                            {"levelsData", {{"asset", "LevelsData"}}},
                            {"userInput", {{"asset", "UserInput"}}},
                            {"autoLevelLoad", true},
                            {"currentUserData", {{"levelNo", 2}}},
                            {"config",
                             {{"ball", {{"template", "LevelPrefabs/Ball"}}},
                              {"throwForce", 65},
                              {"ballScaleRange", {0.6, 1.6}},
                              {"tensionGradient", {"#ff0000", {0, 1, 0}}},
                              {"layerName", {0, 3}}}}});
    auto& d = Data();
    EXPECT_EQ(d.levelsData->levels, std::vector<std::string>{"Level0"});
    EXPECT_TRUE(d.autoLevelLoad);
    EXPECT_EQ(d.currentUserData.levelNo, 2);
    EXPECT_EQ(d.config.throwForce, 65);
    // Tension isn't in the asset above, so it must keep its default of 10 although its sibling
    // fields were read.
    EXPECT_EQ(d.config.tension, 10);
    EXPECT_EQ(d.config.ballScaleRange, platform::Vector2(0.6f, 1.6f));
    EXPECT_EQ(d.config.ball.path(), "LevelPrefabs/Ball");
    // The gradient mixes a hex string with a number array, and both must count as colours.
    EXPECT_EQ(d.config.tensionGradient.size(), 2u);
    // Layers 0 and 3 set bits 1 and 8, giving a mask of 9; layer 1 stays clear.
    EXPECT_TRUE(d.config.layerName.Contains(0));
    EXPECT_TRUE(d.config.layerName.Contains(3));
    EXPECT_FALSE(d.config.layerName.Contains(1));
    EXPECT_EQ(d.GameState(), GameState::Boot);
}

// Pairs an authored value with the mask it should produce. The all-ones mask marks rejection, so
// it can't serve as an accepted result in this table.
struct MaskCase {
    nlohmann::json value;
    std::uint32_t bits;  // 0xFFFF'FFFF: rejected
};
// Lets the test framework show the JSON value when a case fails.
void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.value.dump(); }


class LayerMaskField : public ConfigAsset, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(LayerMaskField, AcceptsBitsOrLayerNumbers) {
    WriteAsset("GameData", {{"type", "GameConfig"}, {"config", {{"layerName", GetParam().value}}}});
    if (GetParam().bits == 0xFFFF'FFFFu) {
        // The error must surface while the asset loads, before a wrong mask can be used.
        EXPECT_THROW(Data(), platform::ContentError);
        return;
    }
    EXPECT_EQ(Data().config.layerName.value, GetParam().bits);
}

// A plain number is taken as the bits themselves, while a list names layers: 5 stays 5, and [0, 2]
// gives 1 + 4 = 5 too. Layer 31 is the last one that fits into 32 bits, so 32 is rejected, as are
// a negative number and a name.
INSTANTIATE_TEST_SUITE_P(Masks, LayerMaskField,
                         ::testing::Values(MaskCase{5, 5u}, MaskCase{nlohmann::json::array({0, 2}), 5u},
                                           MaskCase{nlohmann::json::array({31}), 0x8000'0000u},
                                           MaskCase{nlohmann::json::array(), 0u}, MaskCase{-1, 0xFFFF'FFFFu},
                                           MaskCase{nlohmann::json::array({32}), 0xFFFF'FFFFu},
                                           MaskCase{"Ground", 0xFFFF'FFFFu}));

TEST_F(ConfigAsset, LevelNoGoesToTheSaveStoreEveryTime) {
    SaveLevelNo(0);
    auto& levels = *Data().levelsData;
    levels.SetLevelNo(5);
    EXPECT_EQ(levels.LevelNo(), 5);
    platform::SaveStore::Main().Open(root / "save");  // an app restart
    EXPECT_EQ(levels.LevelNo(), 5);
    // This write bypasses the levels object, so reading 8 afterwards shows that it keeps no copy
    // of its own.
    SaveLevelNo(8);  // written behind its back
    EXPECT_EQ(levels.LevelNo(), 8);
}

}  // namespace
