#include "camera/VistarController.h"

#include <gtest/gtest.h>

#include "framework/DataContainer.h"
#include "framework/MirelEvents.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"
#include "player/Ball.h"
#include "player/PlayerController.h"

using platform::Vector3;

namespace {

void ExpectAt(const platform::Transform& t, Vector3 want) {
    const Vector3 p = t.position();
    EXPECT_NEAR(p.x, want.x, 1e-4f) << "at " << p << ", want " << want;
    EXPECT_NEAR(p.y, want.y, 1e-4f) << "at " << p << ", want " << want;
    EXPECT_NEAR(p.z, want.z, 1e-4f) << "at " << p << ", want " << want;
}

// The player stands at (0, 0, 10); target2 is authored at (5, 5, 5). The player's component is
// switched off after creation: only its events are used, raised here as the throw cycle does.
class VistarControllers : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Time::Reset();
        platform::Tweens::Main().Clear();
        Mirel::MirelEvents::OnBootGameCompleted.Clear();
        platform::Scene::SetActive(&scene);
        playerObject = scene.CreateObject("Player");
        playerObject->transform().setPosition({0, 0, 10});
        player = playerObject->AddComponent<Code::PlayerController>();
        player->setEnabled(false);
        target1 = &scene.CreateObject("Target1")->transform();
        target2 = &scene.CreateObject("Target2")->transform();
        target2->setPosition({5, 5, 5});
        platform::SceneObject* cameraObject = scene.CreateObject("Vistar");
        cameraObject->SetActive(false);  // fields first, then it becomes active and subscribes
        vistar = cameraObject->AddComponent<Code::VistarController>();
        vistar->target1 = target1;
        vistar->target2 = target2;
        cameraObject->SetActive(true);
    }
    void TearDown() override {
        scene.Clear();
        Mirel::MirelEvents::OnBootGameCompleted.Clear();
        platform::Scene::SetActive(nullptr);
        platform::Tweens::Main().Clear();
        platform::Time::Reset();
    }
    void Step() {
        platform::Time::BeginFixedStep();
        scene.RunFixedUpdate();
        platform::Time::EndFixedStep();
    }
    // A rendered frame: tweens and timers advance, no physics step.
    void Frame(float dt) {
        platform::Time::BeginFrame(dt);
        scene.RunStartAndUpdate();
        platform::Tweens::Main().Update(dt);
        scene.RunLateUpdate();
        scene.FlushDestroyed();
    }
    Code::Ball* SpawnBall(Vector3 at) {
        platform::SceneObject* o = scene.CreateObject("Ball");
        o->transform().setPosition(at);
        auto* ball = o->AddComponent<Code::Ball>();
        player->onSpawnBall.Raise(*ball);
        return ball;
    }
    void Boot() { Mirel::MirelEvents::BootGameCompleted(Mirel::DataContainer()); }

    platform::Scene scene;
    platform::SceneObject* playerObject = nullptr;
    Code::PlayerController* player = nullptr;
    platform::Transform* target1 = nullptr;
    platform::Transform* target2 = nullptr;
    Code::VistarController* vistar = nullptr;
};

TEST_F(VistarControllers, Target1TracksThePlayerOncePerPhysicsStepOnly) {
    Step();
    ExpectAt(*target1, {0, 0, 10});
    playerObject->transform().setPosition({1, 0, 12});
    Frame(0.016f);  // rendered frames don't move it
    ExpectAt(*target1, {0, 0, 10});
    Step();
    ExpectAt(*target1, {1, 0, 12});
}

TEST_F(VistarControllers, Target2WaitsAtItsPlaceUntilBootThenMovesOntoThePlayerIn0_1s) {
    for (int i = 0; i < 5; ++i) {
        Step();
        Frame(0.05f);
    }
    ExpectAt(*target2, {5, 5, 5});
    Boot();
    playerObject->transform().setPosition({0, 0, 30});  // the move goes where the player was at boot
    Frame(0.05f);
    const float eased = platform::Evaluate(platform::kDefaultEase, 0.5f);
    ExpectAt(*target2, Vector3{5, 5, 5} + (Vector3{0, 0, 10} - Vector3{5, 5, 5}) * eased);
    Frame(0.05f);
    ExpectAt(*target2, {0, 0, 10});
    Frame(0.05f);
    ExpectAt(*target2, {0, 0, 10});
}

TEST_F(VistarControllers, FollowsTheHangingBallThenMovesBackAndLetsGoOfItOnAThrow) {
    Code::Ball* ball = SpawnBall({1, 2, 8});
    Step();
    ExpectAt(*target2, {1, 2, 8});
    ball->transform().setPosition({1, 1, 7});
    Step();
    ExpectAt(*target2, {1, 1, 7});

    // The throw begins: target2 heads back to the player as it stands now.
    player->onPreThrow.Raise();
    playerObject->transform().setPosition({0, 0, 11});
    Frame(0.05f);
    Frame(0.05f);  // 0.1 s: the move back is done
    ExpectAt(*target2, {0, 0, 10});
    // Still following for 0.2 s: a physics step copies the flying ball over the tween's result.
    ball->transform().setPosition({1, 3, 15});
    Frame(0.05f);  // 0.15 s
    Step();
    ExpectAt(*target2, {1, 3, 15});
    Frame(0.05f);
    Frame(0.05f);  // 0.25 s: no longer following; target2 rests on the character
    EXPECT_FALSE(vistar->followTarget2);
    ball->transform().setPosition({2, 6, 25});
    Step();
    ExpectAt(*target2, {0, 0, 11});
}

// With no ball on the rope, target2 rests on the character at every physics step (after the
// first move has put it there), so the rig frames him alone and does not pull back to where
// target2 was last left. Each case ends the follow its own way.
TEST_F(VistarControllers, WithNoBallOnTheRopeTarget2RestsOnTheWalkingCharacter) {
    struct Case {
        const char* name;
        bool thrown;  // else the ball bursts on the rope
    };
    const Case cases[] = {{"thrown", true}, {"burst on the rope", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        playerObject->transform().setPosition({0, 0, 10});
        Boot();
        for (int i = 0; i < 3; ++i) Frame(0.05f);
        Code::Ball* ball = SpawnBall({1, 2, 8});
        Step();
        ExpectAt(*target2, {1, 2, 8});
        if (c.thrown) {
            player->onPreThrow.Raise();
            for (int i = 0; i < 5; ++i) Frame(0.05f);
        } else {
            scene.Destroy(ball->gameObject());
            Frame(0.016f);
        }
        platform::LogCapture lines;
        for (float z : {12.0f, 14.0f, 20.0f}) {
            playerObject->transform().setPosition({0.5f, 0, z});
            Step();
            ExpectAt(*target2, {0.5f, 0, z});
        }
        EXPECT_TRUE(lines.entries.empty());
    }
}

TEST_F(VistarControllers, TheMoveBackIsNotCutShortByTheRest) {
    Boot();
    playerObject->transform().setPosition({0, 0, 30});
    Step();  // mid-move: the tween, not the rest, places target2
    ExpectAt(*target2, {5, 5, 5});
    Frame(0.05f);
    Step();
    const float eased = platform::Evaluate(platform::kDefaultEase, 0.5f);
    ExpectAt(*target2, Vector3{5, 5, 5} + (Vector3{0, 0, 10} - Vector3{5, 5, 5}) * eased);
    Frame(0.05f);
    Step();  // the move is over: from here on it rests on the character
    ExpectAt(*target2, {0, 0, 30});
}

TEST_F(VistarControllers, ANewBallIsFollowedAgainAfterTheLastOneWasLetGo) {
    SpawnBall({1, 2, 8});
    player->onPreThrow.Raise();
    for (int i = 0; i < 5; ++i) Frame(0.05f);  // move back done, follow dropped
    SpawnBall({-1, 2, 9});
    Step();
    ExpectAt(*target2, {-1, 2, 9});
}

TEST_F(VistarControllers, AnInactiveFollowerHearsNothingAndHearsEachEventOnceWhenBack) {
    vistar->gameObject().SetActive(false);
    SpawnBall({1, 2, 8});
    Boot();
    for (int i = 0; i < 5; ++i) Frame(0.05f);
    EXPECT_FALSE(vistar->followTarget2);
    ExpectAt(*target2, {5, 5, 5});

    vistar->gameObject().SetActive(true);
    EXPECT_EQ(player->onSpawnBall.Count(), 1u);
    EXPECT_EQ(player->onPreThrow.Count(), 1u);
    EXPECT_EQ(Mirel::MirelEvents::OnBootGameCompleted.Count(), 1u);
    SpawnBall({1, 2, 8});
    Step();
    ExpectAt(*target2, {1, 2, 8});
}

TEST_F(VistarControllers, NeedsThePlayerWhenItBecomesActive) {
    scene.Destroy(*playerObject);
    scene.FlushDestroyed();
    platform::SceneObject* o = scene.CreateObject("Vistar2");
    o->SetActive(false);
    o->AddComponent<Code::VistarController>();
    platform::LogCapture lines;
    o->SetActive(true);
    ASSERT_EQ(lines.entries.size(), 1u);
    EXPECT_EQ(lines.entries[0].level, platform::LogLevel::Error);
}

}  // namespace
