// An enemy's ball: made in the hand, let go, launched on a 2-unit arc at the player's head,
// and cleaned up if it is still around 3 s after the launch.
#include <gtest/gtest.h>

#include "EnemyWorld.h"
#include "carrier/Transporter.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyBall.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "utils/Launch.h"

namespace enemies_test {
namespace {

using Code::Enemy;
using Code::ParticleType;
using platform::Ref;
using platform::SceneObject;
using platform::Vector3;

void ExpectNear(Vector3 a, Vector3 b, float tolerance, const char* what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

class EnemyThrowTest : public EnemyWorld {
protected:
    void SetUp() override {
        EnemyWorld::SetUp();
        MakeParticleManager();
        // The enemy stands at the origin facing -z, its hand raised in front of it.
        enemy = Spawn("Thrower", {{"name", "Thrower"},
                                  {"components", {{{"type", "Enemy"}, {"hand", {{"ref", "Hand"}}}}, {{"type", "Animator"}}}},
                                  {"children", {{{"name", "Hand"}, {"position", {0.4, 1.6, -0.6}}}}}})
                    ->GetComponent<Enemy>();
    }
    Vector3 HandPosition() const { return enemy->hand->position(); }

    Enemy* enemy = nullptr;
};

TEST_F(EnemyThrowTest, SpawnBallHoldsANewBallAtTheHandWithTheTemplatesScale) {
    enemy->SpawnBall();
    ASSERT_TRUE(enemy->ball);
    SceneObject& ball = *enemy->ball;
    EXPECT_EQ(ball.transform().parent(), enemy->hand.get());
    EXPECT_EQ(ball.transform().localPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(ball.transform().localScale(), Vector3(0.36f, 0.36f, 0.36f));
    EXPECT_NE(ball.GetComponent<Code::EnemyBall>(), nullptr);
    EXPECT_EQ(ball.GetComponent<platform::Rigidbody>(), nullptr) << "held balls have no body";

    enemy->SpawnBall();
    EXPECT_NE(enemy->ball.get(), &ball) << "`ball` is the newest one";
    EXPECT_EQ(enemy->hand->childCount(), 2);
}

TEST_F(EnemyThrowTest, TheThrownBallFliesAHeightTwoArcIntoThePlayerAndKnocksThreeCarriedBallsOff) {
    Code::PlayerController* player = MakePlayer({0.5f, 0, -9});
    Code::Transporter* carrier = MakeCarrier({0.5f, 0.5f, -10});
    Frame();  // the carrier takes its five balls on its first frame
    ASSERT_EQ(carrier->currenBalls.size(), 5u);

    enemy->SpawnBall();
    Ref<SceneObject> ball = enemy->ball;
    const Vector3 held = ball->transform().position();
    enemy->Throw();
    EXPECT_EQ(ball->transform().parent(), nullptr) << "let go at once";
    ExpectNear(ball->transform().position(), held, 1e-5f, "it stays where the hand was");

    // Nothing moves it for a tenth of a second.
    const auto expected = _Game::Code::Utils::Launch::CalculateLaunchData(*player->head, ball->transform(), 2);
    Run(0.08f);
    ASSERT_TRUE(ball);
    EXPECT_EQ(ball->GetComponent<platform::Rigidbody>(), nullptr);
    ExpectNear(ball->transform().position(), held, 1e-5f, "still held in the air");
    ASSERT_TRUE(RunUntil([&] { return ball->GetComponent<platform::Rigidbody>() != nullptr; }, 0.1f));
    const platform::Rigidbody& body = *ball->GetComponent<platform::Rigidbody>();
    EXPECT_FLOAT_EQ(body.mass(), 1);
    EXPECT_TRUE(body.useGravity());
    Frame();  // the impulse is taken up in the next physics step, together with one step of gravity
    ExpectNear(body.velocity(), expected.initialVelocity + platform::PhysicsSettings::gravity() * kStep, 1e-3f,
               "launched with the solved velocity");

    ASSERT_TRUE(RunUntil([&] { return !ball; }, expected.timeToTarget + 0.5f)) << "the ball reaches the player";
    EXPECT_EQ(carrier->currenBalls.size(), 2u);
    EXPECT_EQ(Effects(ParticleType::Explosion), 1);
    EXPECT_TRUE(player->animator->IsTriggerSet("damage"));
    EXPECT_FALSE(Mirel::MirelEvents::endGame);
}

TEST_F(EnemyThrowTest, ABallThatMissesLiesUntilThreeSecondsAfterItsLaunchThenShrinksAndGoes) {
    // The player's own collider is off: the ball passes the head and lands on the ground.
    Code::PlayerController* player = MakePlayer({0, 0, -6});
    player->GetComponent<platform::Collider>()->setEnabled(false);
    Spawn("Ground", {{"name", "Ground"},
                     {"position", {0, -0.5, 0}},
                     {"components", {{{"type", "BoxCollider"}, {"size", {60, 1, 60}}}}}});

    enemy->SpawnBall();
    Ref<SceneObject> ball = enemy->ball;
    enemy->Throw();
    float t = 0;
    auto runTo = [&](float time) {
        while (t + 1e-4f < time) {
            Frame();
            t += kStep;
        }
    };
    runTo(3.08f);  // the launch came at 0.1 s: 2.98 s of flight and rest
    ASSERT_TRUE(ball);
    EXPECT_FLOAT_EQ(ball->transform().localScale().x, 0.36f) << "untouched until 3 s after the launch";
    EXPECT_LT(ball->transform().position().y, 0.5f) << "it lies on the ground";
    runTo(3.4f);
    ASSERT_TRUE(ball);
    EXPECT_GT(ball->transform().localScale().x, 0.0f);
    EXPECT_LT(ball->transform().localScale().x, 0.36f) << "shrinking";
    runTo(3.66f);
    ASSERT_TRUE(ball);
    EXPECT_NEAR(ball->transform().localScale().x, 0.0f, 1e-6f) << "vanished after 0.5 s";
    runTo(4.06f);
    EXPECT_TRUE(ball) << "removed only 1 s after the shrink began";
    runTo(4.16f);
    EXPECT_FALSE(ball);
}

TEST_F(EnemyThrowTest, ANewBallInTheHandIsUntouchedByAnEarlierThrowsCleanUp) {
    MakePlayer({0, 0, -6})->GetComponent<platform::Collider>()->setEnabled(false);
    enemy->SpawnBall();
    Ref<SceneObject> first = enemy->ball;
    enemy->Throw();
    Run(1.0f);
    enemy->SpawnBall();
    Ref<SceneObject> second = enemy->ball;
    Run(4.0f);
    EXPECT_FALSE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->transform().parent(), enemy->hand.get());
    EXPECT_FLOAT_EQ(second->transform().localScale().x, 0.36f);
    EXPECT_EQ(second->GetComponent<platform::Rigidbody>(), nullptr);
}

// A player's ball that meets the ball still in the enemy's hand bursts both; the attack clip
// then lets go of nothing.
TEST_F(EnemyThrowTest, ABallBurstInTheHandLeavesNothingToThrow) {
    MakePlayer({0, 0, -6});
    enemy->SpawnBall();
    scene.Destroy(*enemy->ball);
    Frame();
    platform::LogCapture log;
    EXPECT_NO_THROW(enemy->Throw());
    Run(0.5f);
    EXPECT_TRUE(log.entries.empty());
    EXPECT_FALSE(enemy->ball);
}

TEST_F(EnemyThrowTest, ThrowWithoutABallInTheHandIsAnError) {
    EXPECT_THROW(enemy->Throw(), platform::MissingReferenceError);
}

}  // namespace
}  // namespace enemies_test
