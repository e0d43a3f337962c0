/*
 * Builds an Enemy from JSON and checks its state on creation and after direct calls to GetDamage,
 * with no ball, physics or frame in between. EnemyTemplate makes the document, Spawn writes and
 * instantiates it, and SetUp puts the marker effects and the particle manager in place first. A
 * feedback or effect that plays leaves a named object in the scene, so counting names tells how
 * often it played. Since no frame runs, triggers and markers stay as the last hit left them.
 */
#include "enemies/Enemy.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "EnemyWorld.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

namespace enemies_test {
namespace {

using Code::Enemy;
using Code::ParticleType;

// An enemy with `guards` guards (G1 first), a body collider, a collider on an inactive object,
// and feedback players that leave a marker object behind when played.
nlohmann::json EnemyTemplate(int guards) {
    nlohmann::json guardRefs = nlohmann::json::array();
    // Hand has no collider and Hidden is inactive: the two children that must not get the tag.
    // nlohmann reads a brace list of pairs that each start with a string as an object and other
    // lists as arrays, so components needs one more pair of braces.
    nlohmann::json bodyChildren = {{{"name", "Hand"}, {"position", {0.4, 1.2, 0.3}}},
                                   {{"name", "Hidden"}, {"active", false}, {"components", {{{"type", "BoxCollider"}}}}}};
    for (int i = 1; i <= guards; ++i) {
        const std::string name = "G" + std::to_string(i);
        // The refs are paths from the enemy's own object, and their order here is the order in
        // which the guards fall.
        guardRefs.push_back({{"ref", "Body/" + name}});
        bodyChildren.push_back({{"name", name}, {"components", {{{"type", "SphereCollider"}}}}});
    }
    auto marker = [](const std::string& fx) {
        return nlohmann::json{{{"type", "FeedbackPlayer"},
                               {"effects", {{{"kind", "particles"}, {"effect", {{"template", "effects/" + fx}}}}}}}};
    };
    // Enemy comes first and Animator second in components; the test of an enemy without an
    // Animator erases it by that index.
    return {{"name", "Grunt"},
            {"position", {2, 0, 8}},
            {"components",
             {{{"type", "Enemy"},
               {"guardDown", {{"ref", "GuardDownFx"}, {"component", "FeedbackPlayer"}}},
               {"dead", {{"ref", "DeadFx"}, {"component", "FeedbackPlayer"}}},
               {"guards", guardRefs},
               {"hand", {{"ref", "Body/Hand"}}}},
              {{"type", "Animator"}}}},
            {"children",
             {{{"name", "Body"}, {"components", {{{"type", "CapsuleCollider"}}}}, {"children", bodyChildren}},
              {{"name", "GuardDownFx"}, {"components", marker("GuardSpark")}},
              {{"name", "DeadFx"}, {"components", marker("DeadSpark")}}}}};
}

class EnemyTest : public EnemyWorld {
protected:
    void SetUp() override {
        EnemyWorld::SetUp();
        WriteAsset("effects/GuardSpark", {{"name", "GuardSpark"}});
        WriteAsset("effects/DeadSpark", {{"name", "DeadSpark"}});
        MakeParticleManager();
    }
    Enemy* MakeEnemy(int guards) { return Spawn("Grunt", EnemyTemplate(guards))->GetComponent<Enemy>(); }
    // Goes by path and not through enemy->guards, since a fallen guard leaves that list but stays
    // in the hierarchy, switched off.
    platform::SceneObject& Guard(Enemy& e, int i) {
        return e.transform().Find("Body/G" + std::to_string(i))->gameObject();
    }
};

TEST_F(EnemyTest, OnCreationEveryActiveColliderBecomesAPartAndTheAnimatorIsFound) {
    Enemy* enemy = MakeEnemy(2);
    platform::Transform& t = enemy->transform();
    EXPECT_EQ(t.Find("Body")->gameObject().tag, "Part");
    EXPECT_EQ(t.Find("Body/G1")->gameObject().tag, "Part") << "guards are parts too";
    EXPECT_EQ(t.Find("Body/G2")->gameObject().tag, "Part");
    EXPECT_EQ(t.Find("Body/Hidden")->gameObject().tag, "Untagged") << "inactive objects are left alone";
    EXPECT_EQ(t.Find("Body/Hand")->gameObject().tag, "Untagged") << "no collider, no tag";
    EXPECT_EQ(enemy->gameObject().tag, "Untagged");
    EXPECT_EQ(enemy->animator.get(), enemy->GetComponent<platform::Animator>());
    EXPECT_FALSE(enemy->isDead);
}

struct HitCase {
    int guards;
    float ballSize;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in HitCase's namespace;
// without it a failure would print the parameter as raw bytes.
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.guards << " guards, ball size " << c.ballSize; }

// EnemyTest already derives from ::testing::Test, so just the parameter interface is added;
// TestWithParam would bring in a second Test base.
class EnemyHitTest : public EnemyTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(EnemyHitTest, EachHitKnocksTheFirstGuardDownAndTheHitAfterTheLastGuardKills) {
    const HitCase c = GetParam();
    Enemy* enemy = MakeEnemy(c.guards);
    platform::Animator& animator = *enemy->animator;
    std::vector<Enemy*> deaths;
    enemy->onDead.Subscribe(this, [&](Enemy& e) { deaths.push_back(&e); });
    platform::LogCapture log;

    for (int hit = 1; hit <= c.guards; ++hit) {
        // No frame uses the trigger up, so it is cleared by hand; otherwise one set by an earlier
        // hit would pass the check.
        animator.ResetTrigger("getDamage");
        enemy->GetDamage(c.ballSize);
        EXPECT_TRUE(animator.IsTriggerSet("getDamage")) << "hit " << hit;
        // With two guards, hit 1 gives 1 > 1 for G1, which is down, and 2 > 1 for G2, which still
        // stands; hit 2 leaves both down.
        for (int g = 1; g <= c.guards; ++g)
            EXPECT_EQ(Guard(*enemy, g).activeSelf(), g > hit) << "hit " << hit << ", guard " << g;
        EXPECT_EQ(enemy->guards.size(), static_cast<std::size_t>(c.guards - hit));
        EXPECT_EQ(CountNamed("GuardSpark"), hit);
        EXPECT_TRUE(enemy->gameObject().activeSelf());
        EXPECT_FALSE(enemy->isDead);
    }
    EXPECT_EQ(log.Count("Dead"), 0);

    animator.ResetTrigger("getDamage");
    enemy->GetDamage(c.ballSize);
    EXPECT_TRUE(animator.IsTriggerSet("getDamage")) << "the killing hit sets it too";
    EXPECT_TRUE(enemy->isDead);
    EXPECT_FALSE(enemy->gameObject().activeSelf());
    EXPECT_FALSE(animator.enabled());
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(deaths[0], enemy);
    EXPECT_EQ(CountNamed("GuardSpark"), c.guards) << "dying is not a guard going down";
    EXPECT_EQ(CountNamed("DeadSpark"), 1);
    ASSERT_EQ(Effects(ParticleType::BigEdxplosion), 1);
    EXPECT_EQ(scene.Find(EffectName(ParticleType::BigEdxplosion))->transform().position(), platform::Vector3(2, 0, 8));
    ASSERT_EQ(log.Count("Dead"), 1);
    for (const auto& e : log.entries)
        if (e.message == "Dead") {
            EXPECT_EQ(e.level, platform::LogLevel::Info);
            EXPECT_EQ(e.context, "Grunt");
        }

    // A second ball in the same physics step finds it dead already.
    enemy->GetDamage(c.ballSize);
    EXPECT_EQ(log.Count("Dead"), 1);
    EXPECT_EQ(deaths.size(), 1u);
    EXPECT_EQ(Effects(ParticleType::BigEdxplosion), 1);
}

INSTANTIATE_TEST_SUITE_P(GuardsAndBallSizes, EnemyHitTest,
                         ::testing::Values(HitCase{0, 0.6f}, HitCase{0, 1.6f}, HitCase{1, 0.6f}, HitCase{2, 0.6f},
                                           HitCase{2, 1.6f}),
                         [](const auto& info) {
                             // Makes names such as 2GuardsBigBall. They have to be unique, so two
                             // cases with the same guards and sizes on the same side of 1 would
                             // clash.
                             return std::to_string(info.param.guards) + "Guards" +
                                    (info.param.ballSize < 1 ? "SmallBall" : "BigBall");
                         });

TEST_F(EnemyTest, DyingRunsInOrderLogAnimatorOffNotifyThenExplodeAndHide) {
    Enemy* enemy = MakeEnemy(0);
    platform::LogCapture log;
    // The checks sit inside the handler and would be skipped silently if it never ran; this flag
    // proves that it did.
    bool notified = false;
    enemy->onDead.Subscribe(this, [&](Enemy& e) {
        notified = true;
        EXPECT_TRUE(log.Contains("Dead"));
        EXPECT_TRUE(e.animator->IsTriggerSet("getDamage"));
        EXPECT_FALSE(e.animator->enabled());
        EXPECT_FALSE(e.isDead) << "isDead is set once Dead has finished";
        EXPECT_EQ(Effects(ParticleType::BigEdxplosion), 0);
        EXPECT_TRUE(e.gameObject().activeSelf());
    });
    enemy->GetDamage(1);
    EXPECT_TRUE(notified);
}

TEST_F(EnemyTest, AnEnemyWithoutAnAnimatorFailsLoudlyOnAHit) {
    nlohmann::json t = EnemyTemplate(0);
    // Index 1 is the Animator. The enemy is still created without it, and the error comes with the
    // first hit.
    t["components"].erase(1);
    Enemy* enemy = Spawn("Bare", t)->GetComponent<Enemy>();
    EXPECT_FALSE(enemy->animator);
    EXPECT_THROW(enemy->GetDamage(1), platform::MissingReferenceError);
}

}  // namespace
}  // namespace enemies_test
