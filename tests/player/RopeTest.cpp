#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/scene/Resources.h"
#include "player/MirelRope.h"
#include "player/Rope.h"
#include "player/RopeController.h"
#include "tests/player/PlayerScene.h"

using Code::MirelRope;
using Code::Rope;
using platform::Vector3;

namespace {

using bt_test::ExpectNear;

class RopeTest : public bt_test::PlayerScene {
protected:
    void SetUp() override {
        PlayerScene::SetUp();
        WriteAsset("test/Rope", {{"name", "Rope"},
                                 {"components", {{{"type", "MirelRope"}, {"handle1", {{"ref", "Handle1"}}}, {"handle2", {{"ref", "Handle2"}}}},
                                                 {{"type", "Rope"}, {"handle1", {{"ref", "Handle1"}}}, {"handle2", {{"ref", "Handle2"}}}}}},
                                 {"children", {{{"name", "Handle1"}, {"position", {0, 0.5, 0}}}, {{"name", "Handle2"}}}}});
    }

    // The player with a rope controller, a full carrier, in play.
    void Play() {
        AddParticleManager();
        AddPlayer({0, 1, 2});
        ropes = player->gameObject().AddComponent<Code::RopeController>();
        ropes->ropeTemplate = platform::Resources::LoadPrefab("test/Rope");
        AddCarrier();
        Tick();
        StartPlay();
        player->playerState = Code::PlayerState::Waiting;  // stays at the origin
    }

    int LiveRopes() const { return static_cast<int>(scene.FindObjectsOfType<Rope>().size()); }

    Code::RopeController* ropes = nullptr;
};

TEST_F(RopeTest, TensionIsHighForAShortRopeAndClamped) {
    struct Case {
        float length, tension;
    };
    platform::SceneObject* obj = scene.CreateForBuild("Rope", nullptr);
    auto* rope = obj->AddComponent<Rope>();
    rope->handle1 = &scene.CreateObject("A")->transform();
    rope->handle2 = &scene.CreateObject("B")->transform();
    {
        platform::LogCapture log;
        scene.FinishBuild(*obj);
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_NE(log.entries[0].message.find("no PlayerController"), std::string::npos) << "a rope without a player says so";
    }
    for (const Case& c : {Case{1, 1.2f}, Case{7, 0.4f}, Case{4, 0.85f}, Case{2, 1.2f}, Case{12, 0.4f}}) {
        rope->handle2->setPosition({0, c.length, 0});
        rope->CalculateTension();
        EXPECT_NEAR(rope->tension, c.tension, 1e-5f) << "length " << c.length;
    }
}

TEST_F(RopeTest, EachBallGetsARopeFromTheHandToTheBall) {
    Play();
    FingerDown();
    ASSERT_EQ(LiveRopes(), 1);
    MirelRope& rope = *ropes->currentRope;
    Code::Ball& ball = *player->CurrentBall();
    EXPECT_EQ(rope.handle2->parent(), &ball.transform());
    EXPECT_EQ(rope.handle1->parent(), nullptr) << "detached at creation";
    EXPECT_EQ(rope.handle1Target.get(), player->ropePosition.get());

    Tick(0.02f, false);  // the handles snap; the hand is reached after the shape is drawn
    ExpectNear(rope.handle2->position(), ball.transform().position());
    ExpectNear(rope.handle1->position(), player->ropePosition->position());
    Tick(0.02f, false);
    const Vector3 hand = player->ropePosition->position();
    const Vector3 ballAt = ball.transform().position();
    ExpectNear(rope.transform().position(), hand);
    ExpectNear(rope.transform().up(), (hand - ballAt).normalized());
    EXPECT_NEAR(rope.transform().localScale().y, Vector3::Distance(hand, ballAt), 1e-4f);
}

// The hand end is detached from the rope and snaps to "local zero", which is the world origin,
// before it is taken to the hand: a rope drawn in that frame would reach back to the level's
// start. Whenever it is drawn, a new rope runs from the hand to the ball.
TEST_F(RopeTest, ANewRopeIsDrawnFromTheHandNeverFromTheWorldOrigin) {
    Play();
    player->transform().setPosition({0, 1, 40});
    Tick(0.02f, false);
    FingerDown();
    MirelRope& rope = *ropes->currentRope;
    for (int frame = 0; frame < 3; ++frame) {
        Tick(0.02f, false);
        SCOPED_TRACE(frame);
        const Vector3 hand = player->ropePosition->position();
        EXPECT_LT(Vector3::Distance(rope.transform().position(), hand), 0.3f) << "drawn from " << rope.transform().position();
        EXPECT_LT(rope.transform().localScale().y, 5.0f) << "no longer than the hand-to-ball stretch";
    }
}

TEST_F(RopeTest, EveryLiveRopeGoesAQuarterSecondAfterAThrow) {
    Play();
    FingerDown();
    ropes->RopeSpawn();  // a second live rope, as when a throw found no ball to spawn
    ASSERT_EQ(LiveRopes(), 2);
    platform::Ref<MirelRope> first = ropes->currentRope;
    platform::Ref<platform::Transform> hand = first->handle1;
    FingerUp();
    Ticks(24, 0.01f, false);
    EXPECT_EQ(LiveRopes(), 2);
    Tick(0.01f, false);
    EXPECT_EQ(LiveRopes(), 1) << "both old ropes gone; the next ball brought its own";
    EXPECT_FALSE(first);
    EXPECT_FALSE(hand) << "the rope's detached handle goes with it";

    player->onThrow.Raise();  // the new rope is subscribed from its activation on
    Ticks(26, 0.01f, false);
    EXPECT_EQ(LiveRopes(), 0);
}

}  // namespace
