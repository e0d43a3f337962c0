/*
 * Checks a per-type instance lookup that searches the active scene for a component and remembers
 * what it finds. The fixture makes its own scene active, so the tests control what a search can
 * see. Remembered instances can outlast a test, so each lookup depends on dead ones being noticed.
 */
#include "utils/Singleton.h"

#include <gtest/gtest.h>

#include "platform/scene/Scene.h"

namespace {

using Mirel::Utils::Singleton;

// Each type passes itself as the template argument, which gives it a cache of its own.
struct Director : Singleton<Director> {};
struct Announcer : Singleton<Announcer> {};

// A scene of our own, made the active one for the test.
class SingletonFixture : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = platform::Scene::Active();
        platform::Scene::SetActive(&scene_);
    }
    // Runs before scene_ is destroyed, so the active scene never points at a dead one.
    void TearDown() override { platform::Scene::SetActive(previous_); }

    platform::Scene scene_;
    platform::Scene* previous_ = nullptr;
};

TEST_F(SingletonFixture, NoneInTheSceneGivesNullAndCreatesNothingThenFindsALaterOne) {
    const std::size_t objectsBefore = scene_.objectCount();
    EXPECT_EQ(Director::Instance(), nullptr);
    EXPECT_EQ(scene_.objectCount(), objectsBefore);

    Director* director = scene_.CreateObject("Director")->AddComponent<Director>();
    EXPECT_EQ(Director::Instance(), director);
}

// Deactivating the first object hides it from a new search without ending its life, which
// separates a cached answer from a fresh one.
TEST_F(SingletonFixture, KeepsTheCachedInstanceWhileItLives) {
    Director* first = scene_.CreateObject("First")->AddComponent<Director>();
    ASSERT_EQ(Director::Instance(), first);
    Director* second = scene_.CreateObject("Second")->AddComponent<Director>();

    // A fresh search would now find the second one; the live cached one is still returned.
    first->gameObject().SetActive(false);
    EXPECT_EQ(Director::Instance(), first);

    scene_.Destroy(first->gameObject());
    scene_.FlushDestroyed();
    EXPECT_EQ(Director::Instance(), second);  // refreshed after the cached one was destroyed
}

// A failed search must not be remembered: the Announcer is asked for twice while hidden and must
// still be found once its object is active.
TEST_F(SingletonFixture, SkipsInactiveObjectsAndKeepsOneCachePerType) {
    platform::SceneObject* hidden = scene_.CreateObject("Hidden");
    hidden->AddComponent<Announcer>();
    hidden->SetActive(false);
    EXPECT_EQ(Announcer::Instance(), nullptr);

    Director* director = scene_.CreateObject("Director")->AddComponent<Director>();
    EXPECT_EQ(Director::Instance(), director);
    EXPECT_EQ(Announcer::Instance(), nullptr);

    hidden->SetActive(true);
    EXPECT_EQ(Announcer::Instance(), hidden->GetComponent<Announcer>());
}

TEST_F(SingletonFixture, ASceneReloadRefreshesTheInstance) {
    Director* old = scene_.CreateObject("Director")->AddComponent<Director>();
    ASSERT_EQ(Director::Instance(), old);
    scene_.Clear();
    // Asked before a replacement exists, so the stale pointer has to be dropped rather than merely
    // overwritten.
    EXPECT_EQ(Director::Instance(), nullptr);
    Director* fresh = scene_.CreateObject("Director")->AddComponent<Director>();
    EXPECT_EQ(Director::Instance(), fresh);
}

TEST(Singleton, NoActiveSceneGivesNull) {
    platform::Scene* previous = platform::Scene::Active();
    platform::Scene::SetActive(nullptr);
    // A failed EXPECT does not leave the test, so the previous scene is still restored.
    EXPECT_EQ(Announcer::Instance(), nullptr);
    platform::Scene::SetActive(previous);
}

}  // namespace
