/*
 * Checks how components reach one shared configuration asset through their base class, and how a
 * component type can look up its own live instance. Two empty component types stand for the plain
 * form and the form that names itself as template argument.
 */
#include <gtest/gtest.h>

#include "framework/DataBehaviour.h"
#include "tests/framework/GameTestScene.h"

namespace {

class Plain : public Mirel::DataBehaviour<> {};
class Unique : public Mirel::DataBehaviour<Unique> {};

class DataAccess : public bt_test::GameTestScene {};

TEST_F(DataAccess, EveryComponentGetsTheSameConfigurationAsset) {
    auto* a = scene.CreateObject("a")->AddComponent<Plain>();
    auto* b = scene.CreateObject("b")->AddComponent<Unique>();
    ASSERT_TRUE(a->Data());
    EXPECT_EQ(a->Data().get(), b->Data().get());
    // A write through one component must be visible through the other, which a mere copy of equal
    // content would fail.
    a->Data()->SetGameState(GameState::Fail);
    EXPECT_EQ(b->Data()->GameState(), GameState::Fail);
}

TEST_F(DataAccess, RunTimeWritesOutliveTheScene) {
    Data().config.throwDirection = {0, 0.4f, 1};
    Data().currentUserData = {3};
    scene.Clear();  // a reload
    auto* fresh = scene.CreateObject("fresh")->AddComponent<Plain>();
    EXPECT_EQ(fresh->Data()->config.throwDirection.y, 0.4f);
    EXPECT_EQ(fresh->Data()->currentUserData.levelNo, 3);
}

TEST_F(DataAccess, MissingAssetYieldsNoneAndIsLookedForAgain) {
    // Removed before the first access, so this lookup really starts from a missing file.
    std::filesystem::remove(root / "assets" / "GameData.json");
    auto* a = scene.CreateObject("a")->AddComponent<Plain>();
    EXPECT_FALSE(a->Data());
    EXPECT_THROW(a->Data()->GameState(), platform::MissingReferenceError);
    WriteAsset("GameData", {{"type", "GameConfig"}});
    // The same component now succeeds, so a failed lookup must not be remembered.
    EXPECT_TRUE(a->Data());
}

TEST_F(DataAccess, InstanceIsFoundOnceItExistsAndAgainAfterAReload) {
    EXPECT_EQ(Unique::Instance(), nullptr);
    platform::SceneObject* inactive = scene.CreateObject("inactive");
    inactive->SetActive(false);
    inactive->AddComponent<Unique>();
    EXPECT_EQ(Unique::Instance(), nullptr) << "only active components count";
    Unique* first = scene.CreateObject("first")->AddComponent<Unique>();
    EXPECT_EQ(Unique::Instance(), first);
    // After clearing, the lookup must drop the destroyed component and find its successor.
    scene.Clear();
    Unique* second = scene.CreateObject("second")->AddComponent<Unique>();
    EXPECT_EQ(Unique::Instance(), second);
}

}  // namespace
