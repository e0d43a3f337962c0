// The shipped templates of the enemies and hazards: they load, and they play as the game needs
// (guards, the attack clip's SpawnBall and Throw, the base's zone, the obstacle's pieces, the
// bomb, the effects that remove themselves).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "EnemyWorld.h"
#include "carrier/Transporter.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyBase.h"
#include "enemies/Obstacle.h"
#include "platform/animation/Animator.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Resources.h"

namespace enemies_test {
namespace {

using Code::Enemy;
using Code::EnemyBase;
using platform::Ref;
using platform::SceneObject;
using platform::Vector3;

class EnemyTemplatesTest : public EnemyWorld {
protected:
    void SetUp() override {
        EnemyWorld::SetUp();
        // The real templates and the enemy's controller, beside this world's GameData.
        const std::filesystem::path shipped = BT_ASSETS_DIR;
        // The base SetUp has already written its own prefabs/EnemyBall.json, so this copy merges
        // into an existing folder, and overwrite_existing lets a shipped file replace a stub of
        // the same name instead of failing. GameData lies outside both folders and stays as the
        // world wrote it.
        for (const char* folder : {"prefabs", "animation"})
            std::filesystem::copy(shipped / folder, root / "assets" / folder,
                                  std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        platform::Resources::Clear();
        platform::Resources::LoadPrefab("prefabs/ParticleManager").Instantiate(scene);
    }

    // The object is moved after it is instantiated, so code that runs on creation still sees the
    // template's own position. A caller that expects the object to be destroyed should keep a Ref,
    // not this pointer.
    SceneObject* Make(const std::string& path, Vector3 at = {}) {
        SceneObject* o = platform::Resources::LoadPrefab(path).Instantiate(scene);
        o->transform().setPosition(at);
        return o;
    }
    // The box is 1 high with its centre at y -0.5, so its top is at y 0, the height at which the
    // tests place the templates.
    void Ground() {
        Spawn("TestGround", {{"name", "TestGround"},
                             {"tag", "Ground"},
                             {"position", {0, -0.5, 0}},
                             {"components", {{{"type", "BoxCollider"}, {"size", {80, 1, 80}}}}}});
    }
    // A player's ball flying at `target` from 3 units in front of it (-z side).
    Ref<SceneObject> ThrowBallAt(Vector3 target) {
        // Without gravity the ball keeps its height and flies straight along +z: at 12 units per
        // second it covers 0.24 units a step and the 3 units in about 0.25 s, well inside the 1 s
        // the callers wait.
        SceneObject* ball = scene.CreateObject("Ball");
        ball->tag = "Ball";
        ball->transform().setPosition(target + Vector3(0, 0, -3));
        ball->AddComponent<platform::SphereCollider>()->radius = 0.3f;
        auto* body = ball->AddComponent<platform::Rigidbody>();
        body->setUseGravity(false);
        body->setVelocity({0, 0, 12});
        return ball;
    }
};

TEST_F(EnemyTemplatesTest, EveryTemplateLoads) {
    for (const char* path : {"prefabs/Enemy", "prefabs/EnemyHelmet", "prefabs/EnemyPlain", "prefabs/EnemyBall",
                             "prefabs/EnemyBase", "prefabs/EnemyBaseSingle", "prefabs/Obstacle", "prefabs/Bomb",
                             "prefabs/ParticleManager", "prefabs/effects/BalloonPop", "prefabs/effects/Explosion",
                             "prefabs/effects/BigExplosion", "prefabs/effects/GuardBreak"}) {
        // LoadPrefab runs inside the macro, so a file that fails to load is also reported under
        // its path, and EXPECT lets the loop go on to the remaining templates.
        EXPECT_NO_THROW(platform::CheckTemplate(scene, platform::Resources::LoadPrefab(path))) << path;
    }
}

TEST_F(EnemyTemplatesTest, EveryEffectBurstsOnItsOwnAndRemovesItselfWhenDone) {
    for (const char* name : {"BalloonPop", "Explosion", "BigExplosion", "GuardBreak"}) {
        // A Ref turns false once its object is destroyed, which the wait at the end of the loop
        // relies on; a plain pointer would dangle.
        Ref<SceneObject> fx = Make(std::string("prefabs/effects/") + name, {0, 1, 0});
        Frame();
        ASSERT_TRUE(fx) << name;
        auto* particles = fx->GetComponent<platform::ParticleSystem>();
        ASSERT_NE(particles, nullptr) << name;
        EXPECT_TRUE(particles->isPlaying()) << name;
        EXPECT_GE(particles->particles().size(), 10u) << name;
        EXPECT_TRUE(RunUntil([&] { return !fx; }, 3)) << name << " should be gone within 3 s";
    }
}

TEST_F(EnemyTemplatesTest, TheManagerPlaysEachKindWithItsEffect) {
    using Code::ParticleType;
    const struct {
        ParticleType type;
        const char* spawned;
    } kinds[] = {{ParticleType::BalloonPop, "BalloonPop"},
                 {ParticleType::Explosion, "Explosion"},
                 {ParticleType::BigEdxplosion, "BigExplosion"}};
    for (const auto& k : kinds) {
        // No frame runs between Play and the count, so the effect has to be in the scene when Play
        // returns. CountNamed compares whole names, so a BigExplosion is not counted as an
        // Explosion.
        Code::ParticleManager::Instance()->Play(k.type, {0, 0, 0});
        EXPECT_EQ(CountNamed(k.spawned), 1) << k.spawned;
    }
}

TEST_F(EnemyTemplatesTest, TheGuardedEnemyLosesShieldThenHelmetThenDies) {
    Enemy* enemy = Make("prefabs/Enemy")->GetComponent<Enemy>();
    ASSERT_EQ(enemy->guards.size(), 2u);
    EXPECT_EQ(enemy->guards[0]->name, "Shield");
    EXPECT_EQ(enemy->guards[1]->name, "Helmet");
    ASSERT_TRUE(enemy->hand);
    ASSERT_TRUE(enemy->animator);
    EXPECT_TRUE(enemy->animator->controller);
    for (platform::Collider* c : enemy->gameObject().GetComponentsInChildren<platform::Collider>())
        EXPECT_EQ(c->gameObject().tag, "Part") << c->gameObject().name;

    // Both guards are kept before the first hit because the list shrinks as they fall: after one
    // hit guards[0] is the helmet.
    Ref<SceneObject> shield = enemy->guards[0], helmet = enemy->guards[1];
    enemy->GetDamage(1);
    Frame();
    EXPECT_FALSE(shield->activeSelf());
    EXPECT_TRUE(helmet->activeSelf());
    EXPECT_EQ(CountNamed("GuardBreak"), 1) << "the guard bursts off";
    enemy->GetDamage(1);
    EXPECT_FALSE(helmet->activeSelf());
    enemy->GetDamage(1);
    EXPECT_TRUE(enemy->isDead);
    EXPECT_EQ(CountNamed("BigExplosion"), 1);
}

TEST_F(EnemyTemplatesTest, AnUnguardedEnemyDiesOnTheFirstHitAndAHelmetedOneOnTheSecond) {
    Enemy* plain = Make("prefabs/EnemyPlain", {-3, 0, 0})->GetComponent<Enemy>();
    Enemy* helmeted = Make("prefabs/EnemyHelmet", {3, 0, 0})->GetComponent<Enemy>();
    EXPECT_TRUE(plain->guards.empty());
    ASSERT_EQ(helmeted->guards.size(), 1u);
    plain->GetDamage(1);
    helmeted->GetDamage(1);
    EXPECT_TRUE(plain->isDead);
    EXPECT_FALSE(helmeted->isDead);
}

TEST_F(EnemyTemplatesTest, ABallHittingAnyPartOfTheEnemyDamagesIt) {
    Ground();
    // The player's ball template damages whatever "Part" it meets first.
    Enemy* enemy = Make("prefabs/EnemyPlain", {0, 0, 0})->GetComponent<Enemy>();
    Frame();
    // The shipped ball is used here and not ThrowBallAt, whose ball has just a tag, a collider and
    // a body, with no component that could call GetDamage.
    SceneObject* ball = Make("prefabs/Ball", {0, 1.0f, -3});
    ball->GetComponent<platform::Rigidbody>()->setVelocity({0, 0, 12});
    ball->GetComponent<platform::Rigidbody>()->setUseGravity(false);
    EXPECT_TRUE(RunUntil([&] { return enemy->isDead; }, 1)) << "hit in the torso";
}

TEST_F(EnemyTemplatesTest, TheAttackClipSpawnsABallInTheHandThenThrowsItIntoThePlayer) {
    Ground();
    Mirel::MirelEvents::gameState = GameState::Game;
    Code::PlayerController* player = MakePlayer({0, 0, -9});
    Code::Transporter* carrier = MakeCarrier({0, 0.5f, -10});
    carrier->target = &player->transform();
    SceneObject* go = Make("prefabs/EnemyPlain", {0, 0, 0});
    go->transform().setEulerAngles({0, 180, 0});  // facing the player
    Enemy* enemy = go->GetComponent<Enemy>();
    Frame();
    ASSERT_EQ(carrier->currenBalls.size(), 5u);

    // The test sets the trigger but never calls SpawnBall or Throw itself, so both have to come
    // from the running clip.
    enemy->animator->SetTrigger("attack");
    ASSERT_TRUE(RunUntil([&] { return bool(enemy->ball); }, 1)) << "SpawnBall came from the clip";
    // Kept apart from enemy->ball, because the wait for the throw and the check that the ball is
    // destroyed both follow this one object.
    Ref<SceneObject> ball = enemy->ball;
    EXPECT_EQ(ball->transform().parent(), enemy->hand.get());
    ASSERT_TRUE(RunUntil([&] { return ball->transform().parent() == nullptr; }, 1)) << "then Throw";
    EXPECT_TRUE(RunUntil([&] { return carrier->currenBalls.size() == 2; }, 3)) << "and it reaches the player";
    EXPECT_FALSE(ball);
    EXPECT_TRUE(enemy->animator->enabled());
    EXPECT_FALSE(enemy->isDead) << "its own ball never hurts it";
}

TEST_F(EnemyTemplatesTest, TheBaseHoldsThePlayerAtItsZoneWhileItsEnemiesFaceAndFightIt) {
    Ground();
    Mirel::MirelEvents::gameState = GameState::Game;
    Code::PlayerController* player = MakePlayer({0, 0, -4});
    Code::Transporter* carrier = MakeCarrier({0, 0.5f, -5});
    carrier->target = &player->transform();
    EnemyBase* base = Make("prefabs/EnemyBase", {0, 0, 0})->GetComponent<EnemyBase>();
    ASSERT_EQ(base->enemies.size(), 2u);
    for (const auto& e : base->enemies) {
        const Vector3 forward = e->transform().forward();
        EXPECT_NEAR(forward.z, -1, 1e-4f) << e->gameObject().name << " faces the coming player";
        EXPECT_GT(e->transform().position().z, 5) << "enemies stand well beyond the zone";
    }
    auto* zone = base->GetComponent<platform::Collider>();
    ASSERT_NE(zone, nullptr);
    EXPECT_TRUE(zone->isTrigger);

    player->playerState = Code::PlayerState::Walking;
    // The test does the walking itself: 0.1 units after each frame while the state is Walking, so
    // the player stops where the state changed. From z -4 it would reach the origin after about 40
    // frames (0.8 s) of the 150 that 3 s allow.
    ASSERT_TRUE(RunUntil(
        [&] {
            if (player->playerState == Code::PlayerState::Walking)
                player->transform().setPosition(player->transform().position() + Vector3(0, 0, 0.1f));
            return player->playerState == Code::PlayerState::Waiting;
        },
        3));
    EXPECT_LT(player->transform().position().z, 1) << "held at the zone";
    EXPECT_EQ(player->subscribedEnemyBase.get(), base);
    EXPECT_TRUE(RunUntil([&] { return carrier->currenBalls.size() < 5; }, 4)) << "the enemies' balls reach the player";
}

TEST_F(EnemyTemplatesTest, ABallBreaksTheObstacleIntoUniformPiecesThatVanish) {
    Ground();
    // This local root hides the fixture's root, the path of the temporary folder.
    SceneObject* root = Make("prefabs/Obstacle", {0, 0, 0});
    Code::Obstacle* obstacle = root->GetComponentInChildren<Code::Obstacle>();
    ASSERT_NE(obstacle, nullptr);
    Frame();
    ThrowBallAt({0, 0.6f, 0});
    ASSERT_TRUE(RunUntil([&] { return !obstacle->normalGo->activeSelf(); }, 1));
    SceneObject& pieces = *obstacle->breakedGo;
    EXPECT_EQ(pieces.transform().parent(), nullptr);
    // The minimum also keeps the two loops below from passing with nothing to check.
    ASSERT_GE(pieces.transform().childCount(), 4);
    for (platform::Transform* p : pieces.transform().children()) {
        EXPECT_NE(p->gameObject().GetComponent<platform::Collider>(), nullptr);
        EXPECT_NE(p->gameObject().GetComponent<platform::Rigidbody>(), nullptr);
    }
    // Counted before the long run, because the shipped effect removes itself within 3 s.
    EXPECT_EQ(CountNamed("Explosion"), 1) << "the break feedback";
    // 2.1 s is 105 frames. The pieces must have shrunk to exactly zero by then but still exist, as
    // the loop reads them through the reference taken above.
    Run(2.1f);
    for (platform::Transform* p : pieces.transform().children()) EXPECT_EQ(p->localScale(), Vector3(0, 0, 0));
}

TEST_F(EnemyTemplatesTest, ABallSetsTheBombOffPushingWhatIsAroundAndTheBombIsGone) {
    Ground();
    SceneObject* bomb = Make("prefabs/Bomb", {0, 0, 0});
    SceneObject* crate = scene.CreateObject("Crate");
    // The crate stands out of the ball's path: its near side is at x 1.1 while the ball reaches to
    // x 0.3, so its sideways speed cannot come from the ball.
    crate->transform().setPosition({1.5f, 0.5f, 0});
    crate->AddComponent<platform::SphereCollider>()->radius = 0.4f;
    auto* crateBody = crate->AddComponent<platform::Rigidbody>();
    Frame();
    ThrowBallAt({0, 0.45f, 0});
    // activeSelf is read after the frame's flush of destroyed objects, so in that frame the bomb
    // must be switched off but still exist.
    ASSERT_TRUE(RunUntil([&] { return !bomb->activeSelf(); }, 1));
    EXPECT_EQ(CountNamed("BigExplosion"), 1);
    // A push given during one frame shows in the velocity after the next physics step, so one more
    // frame runs before the reading.
    Frame();
    EXPECT_GT(crateBody->velocity().x, 1) << "pushed away from the bomb";
}

}  // namespace
}  // namespace enemies_test
