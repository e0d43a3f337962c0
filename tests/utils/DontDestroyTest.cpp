/*
 * Checks that a component keeps its object, with its children, when a scene is cleared for a
 * reload, and that it is registered under its name. The tests build a small scene, clear it and
 * compare the names of the roots left. No frame is run in between, so the protection must work as
 * soon as the component is added.
 */
#include "utils/DontDestroy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Scene.h"
#include "utils/register_utils_types.h"

namespace {

using Mirel::Utils::DontDestroy;

// One load of a small scene: a kept object (with a child) beside an ordinary one.
void LoadScene(platform::Scene& scene) {
    platform::SceneObject* keeper = scene.CreateObject("Keeper");
    scene.CreateObject("KeeperChild", &keeper->transform());
    keeper->AddComponent<DontDestroy>();
    scene.CreateObject("Level");
}

std::vector<std::string> RootNames(const platform::Scene& scene) {
    std::vector<std::string> names;
    for (const platform::Transform* root : scene.roots()) names.push_back(root->gameObject().name);
    return names;
}

TEST(DontDestroy, KeepsItsObjectAndChildrenAcrossAReload) {
    platform::Scene scene;
    LoadScene(scene);
    scene.Clear();  // the reload
    EXPECT_EQ(RootNames(scene), std::vector<std::string>{"Keeper"});
    platform::SceneObject* keeper = scene.Find("Keeper");
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(keeper->transform().childCount(), 1);
    EXPECT_NE(keeper->GetComponent<DontDestroy>(), nullptr);
}

// Copies are not merged: each load adds a new Keeper beside the one that survived, so two loads
// leave two.
TEST(DontDestroy, LoadingTwiceLeavesBothCopiesAlive) {
    platform::Scene scene;
    LoadScene(scene);
    scene.Clear();
    LoadScene(scene);
    scene.Clear();
    EXPECT_EQ(RootNames(scene), (std::vector<std::string>{"Keeper", "Keeper"}));
    EXPECT_EQ(scene.FindObjectsOfType<DontDestroy>().size(), 2u);
}

TEST(DontDestroy, OnAChildLiftsItToTheRootToKeepIt) {
    platform::Scene scene;
    platform::SceneObject* level = scene.CreateObject("Level");
    platform::SceneObject* music = scene.CreateObject("Music", &level->transform());
    // Level is not kept, so Music survives only if it is moved out from under it.
    music->AddComponent<DontDestroy>();
    scene.Clear();
    EXPECT_EQ(RootNames(scene), std::vector<std::string>{"Music"});
}

TEST(RegisterUtilsTypes, RegistersDontDestroyAsAComponent) {
    platform::Registry registry;
    RegisterUtilsTypes(registry);
    const platform::TypeInfo* info = registry.Find("DontDestroy");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->isComponent);
    auto made = info->create();
    EXPECT_NE(dynamic_cast<DontDestroy*>(made.get()), nullptr);
    // Looking up by type must give the same entry as looking up by name.
    EXPECT_EQ(registry.Info<DontDestroy>(), info);
}

}  // namespace
