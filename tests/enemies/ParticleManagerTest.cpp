/*
 * Checks that a registry of particle kinds and templates spawns the right effect at the right
 * place. The fixture writes three small template assets and fills a manager's list by hand, with
 * one kind entered twice. The tests call Play and then look at two results: the copy that appears
 * in the scene, counted by name, and the template handle that is returned. The last test fills a
 * second manager from authored data instead.
 */
#include "enemies/ParticleManager.h"

#include <gtest/gtest.h>

#include "EnemyWorld.h"
#include "platform/core/Log.h"
#include "platform/scene/Resources.h"

namespace enemies_test {
namespace {

using Code::ParticleManager;
using Code::ParticleType;

class ParticleManagerTest : public EnemyWorld {
protected:
    void SetUp() override {
        EnemyWorld::SetUp();
        WriteAsset("effects/First", {{"name", "First"}});
        WriteAsset("effects/Second", {{"name", "Second"}});
        WriteAsset("effects/Boom", {{"name", "Boom"}});
        manager = scene.CreateObject("ParticleManager")->AddComponent<ParticleManager>();
        // BalloonPop is listed twice on purpose, so lookup order matters, and Explosion is left
        // out for the missing-entry test. Index 1 is the entry that BalloonPop must resolve to.
        manager->particles = {{ParticleType::BigEdxplosion, platform::Resources::LoadPrefab("effects/Boom")},
                              {ParticleType::BalloonPop, platform::Resources::LoadPrefab("effects/First")},
                              {ParticleType::BalloonPop, platform::Resources::LoadPrefab("effects/Second")}};
    }
    ParticleManager* manager = nullptr;
};

TEST_F(ParticleManagerTest, SpawnsTheFirstEntryOfTheKindAtThePositionAndReturnsItsTemplate) {
    platform::Prefab played = manager->Play(ParticleType::BalloonPop, {1, 2, 3});
    EXPECT_EQ(CountNamed("First"), 1);
    EXPECT_EQ(CountNamed("Second"), 0) << "a later entry of the same kind is never used";
    platform::SceneObject* copy = scene.Find("First");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().parent(), nullptr);
    EXPECT_EQ(copy->transform().position(), platform::Vector3(1, 2, 3));
    EXPECT_EQ(copy->transform().rotation(), platform::Quaternion::identity());
    // Compares the underlying data rather than the name, since the spawned copy carries the same
    // name as its template.
    EXPECT_EQ(played.data(), manager->particles[1].particle.data()) << "the entry's template, not the copy";
}

TEST_F(ParticleManagerTest, EveryPlaySpawnsAnIndependentCopyAndReturnsTheSameTemplate) {
    platform::Prefab a = manager->Play(ParticleType::BigEdxplosion, {0, 0, 0});
    platform::Prefab b = manager->Play(ParticleType::BigEdxplosion, {0, 0, 0});
    EXPECT_EQ(CountNamed("Boom"), 2);
    // Two copies exist, yet both handles must lead to the same template data, so a caller can't
    // use the result to reach a particular copy.
    EXPECT_EQ(a.data(), b.data());
}

TEST_F(ParticleManagerTest, WithAParentTheCopyHangsUnderItAtTheGivenWorldPosition) {
    platform::SceneObject* holder = scene.CreateObject("Holder");
    // The parent is moved, turned and scaled so that a position wrongly applied as local would
    // show up: y = 5 would land at 10 under the scale of 2.
    holder->transform().setPosition({10, 0, 0});
    holder->transform().setEulerAngles({0, 90, 0});
    holder->transform().setLocalScale({2, 2, 2});
    manager->Play(ParticleType::BalloonPop, {4, 5, 6}, &holder->transform());
    ASSERT_EQ(holder->transform().childCount(), 1);
    platform::Transform& copy = *holder->transform().GetChild(0);
    EXPECT_EQ(copy.gameObject().name, "First");
    const platform::Vector3 p = copy.position();
    // A tolerance is needed because the world position passes through the parent's rotation and
    // scale and picks up rounding.
    EXPECT_NEAR(p.x, 4, 1e-4f);
    EXPECT_NEAR(p.y, 5, 1e-4f);
    EXPECT_NEAR(p.z, 6, 1e-4f);
}

TEST_F(ParticleManagerTest, AKindWithoutAnEntrySpawnsNothingAndSaysSo) {
    // Capture has to begin before Play, or the error would be missed.
    platform::LogCapture log;
    // Counting all objects also catches a stray object that has no effect name to search for.
    const std::size_t before = scene.objectCount();
    platform::Prefab played = manager->Play(ParticleType::Explosion, {0, 0, 0});
    EXPECT_FALSE(played);
    EXPECT_EQ(scene.objectCount(), before);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].level, platform::LogLevel::Error);
    // The message must name the kind, so that someone reading the log knows which entry to add.
    EXPECT_NE(log.entries[0].message.find("Explosion"), std::string::npos);
}

TEST_F(ParticleManagerTest, IsTheSceneInstanceAndReadsItsRegistryFromData) {
    // Asked while the fixture's manager is the sole one in the scene; the next statement adds a
    // second.
    EXPECT_EQ(ParticleManager::Instance(), manager);
    // One entry gives its kind by name and the other by number, and both forms must be read: 0 is
    // expected to become BalloonPop.
    auto* authored = Spawn("Effects", {{"name", "Effects"},
                                       {"components",
                                        {{{"type", "ParticleManager"},
                                          {"particles",
                                           {{{"particleType", "Explosion"}, {"particle", {{"template", "effects/Boom"}}}},
                                            {{"particleType", 0}, {"particle", {{"template", "effects/First"}}}}}}}}}})
                         ->GetComponent<ParticleManager>();
    ASSERT_EQ(authored->particles.size(), 2u);
    EXPECT_EQ(authored->particles[0].particleType, ParticleType::Explosion);
    EXPECT_EQ(authored->particles[1].particleType, ParticleType::BalloonPop);
    // Play is called on the authored manager itself, so the result doesn't depend on which of the
    // two Instance would return.
    authored->Play(ParticleType::Explosion, {0, 0, 0});
    EXPECT_EQ(CountNamed("Boom"), 1);
}

}  // namespace
}  // namespace enemies_test
