/*
 * Drives the carrier that holds the player's balls through starting, following, picking up,
 * spending and losing, and checks what it holds after each step. Two public lists carry the state:
 * currenBalls keeps the carried balls from oldest to newest, and localPositions keeps the free
 * places. A ball takes the place at the front of the free list, and a freed place goes to the
 * back. A test builds its scene with Play, calls the carrier or a pickup directly, runs frames
 * with Tick or Ticks, and then reads the lists, the transforms and the events.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "carrier/Collectable.h"
#include "carrier/Transporter.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/player/PlayerScene.h"

using Code::Collectable;
using Code::PlayerState;
using Code::Transporter;
using Mirel::MirelEvents;
using platform::Vector3;

namespace {

using bt_test::ExpectNear;

class TransporterTest : public bt_test::PlayerScene {
protected:
    // Player first, then the carrier with `places` free places (place i at (i, 0, 0)); one frame
    // so that the carrier takes its five start balls.
    void Play(int places = 8) {
        // The player has to exist before the carrier is added, because a carrier added without one
        // logs an error.
        AddParticleManager();
        AddPlayer();
        AddCarrier(places);
        // The start balls are taken in this first frame, so with 8 places a test begins with 5
        // balls and the places 5, 6 and 7 free; with 5 places none is left.
        Tick();
        StartPlay();
    }

    // A loose pickup from the configured template.
    Collectable* LoosePickup(Vector3 at) {
        // The instance stays at the scene root, so a null parent later shows that the carrier did
        // not take it.
        platform::SceneObject* obj = Config().collectable.Instantiate(at, platform::Quaternion::identity());
        return obj->GetComponent<Collectable>();
    }

    // A collider on its own object, standing for what touches a pickup.
    platform::SphereCollider* Toucher(const std::string& tag) {
        // Tests hand this collider straight to OnTriggerEnter, so its position does not matter and
        // no physics step is needed; what decides the outcome is its tag.
        platform::SceneObject* obj = scene.CreateObject("Toucher");
        obj->tag = tag;
        return obj->AddComponent<platform::SphereCollider>();
    }

    // Taking a ball switches its collider off, so an enabled one marks a pickup that is still
    // loose. The object must have a collider, as the result is used without a null check.
    static bool ColliderOn(Collectable& c) { return c.GetComponent<platform::Collider>()->enabled(); }
};

// The listeners are attached after the carrier is added but before the first frame, so they see
// all five start balls. The scene is built by hand here because Play would run that frame before a
// test could subscribe.
TEST_F(TransporterTest, FirstFrameTakesFiveBallsIntoTheFirstPlacesAndAnnouncesTheCountLater) {
    AddParticleManager();
    AddPlayer();
    AddCarrier(8);
    int announcements = 0;
    carrier->onBallCountUpdate += [&] { ++announcements; };
    int collected = 0;
    carrier->onCollect += [&] { ++collected; };
    // A known value is set first, so that the check at the end would notice the carrier writing
    // its own target.
    platform::Time::setTargetFrameRate(-1);

    Tick();
    // This has to stop the test on failure, since the loop below indexes the first five entries.
    ASSERT_EQ(carrier->currenBalls.size(), 5u);
    EXPECT_EQ(collected, 5);
    EXPECT_EQ(announcements, 5) << "one per ball so far";
    for (int i = 0; i < 5; ++i) {
        Collectable& ball = *carrier->currenBalls[i];
        EXPECT_EQ(ball.transform().parent(), &carrier->transform());
        // Ball i sits in place i, which shows that places are handed out from the front of the
        // list.
        ExpectNear(ball.transform().localPosition(), {static_cast<float>(i), 0, 0});
        EXPECT_FALSE(ColliderOn(ball));
        ExpectNear(ball.transform().localScale(), {0.2f, 0.2f, 0.2f});
    }
    EXPECT_EQ(carrier->localPositions.size(), 3u);
    // Four frames have run after these three, and the count is still 5. The delayed announcement
    // comes in the fifth or sixth frame.
    Ticks(3);
    EXPECT_EQ(announcements, 5);
    Ticks(2);
    EXPECT_EQ(announcements, 6) << "the display's first count, 0.1 s in";
    EXPECT_EQ(platform::Time::targetFrameRate(), -1) << "the frame-rate target is not the carrier's";
}

// The number knocked off is the smaller of the balls carried and the balls asked for. The level is
// lost when none is left, also when more were asked for than carried (3 carried, 5 lost) or when
// the carrier was empty from the start.
TEST_F(TransporterTest, LoseBallKnocksOffTheOldestOrEndsTheLevel) {
    struct Case {
        int carried, lose, left;
        bool levelLost;
    };
    for (const Case& c : {Case{5, 3, 2, false}, Case{5, 0, 5, false}, Case{3, 3, 0, true}, Case{3, 5, 0, true},
                          Case{0, 3, 0, true}}) {
        SCOPED_TRACE(testing::Message() << c.carried << " carried, " << c.lose << " lost");
        // A lost level leaves the game state at Fail and the player hidden, so each case starts
        // again from a new scene.
        Restart();
        Play();
        while (static_cast<int>(carrier->currenBalls.size()) > c.carried) carrier->SpendBall();
        // Copies are needed because LoseBall changes both lists, and the balls that left can then
        // be reached only through this one.
        const std::vector<platform::Ref<Collectable>> before = carrier->currenBalls;
        const std::vector<Vector3> freeBefore = carrier->localPositions;
        std::vector<std::size_t> countAtCallbacks;
        // Both events write to one vector, and they are attached after the spending above so that
        // it is not counted. Two equal entries prove that both fired at the old count, but not
        // which came first.
        carrier->onLoseBall += [&] { countAtCallbacks.push_back(carrier->currenBalls.size()); };
        carrier->onBallCountUpdate += [&] { countAtCallbacks.push_back(carrier->currenBalls.size()); };

        carrier->LoseBall(c.lose);

        // For 5 carried and 3 lost this expects {5, 5}, not {2, 2}. Losing 0 balls is announced in
        // the same way.
        EXPECT_EQ(countAtCallbacks, (std::vector<std::size_t>{before.size(), before.size()}))
            << "announced before the list changes";
        ASSERT_EQ(static_cast<int>(carrier->currenBalls.size()), c.left);
        // With 3 carried and 5 asked for this is 3, so the loops below stay inside the copied
        // list.
        const int knocked = c.carried - c.left;
        for (int i = 0; i < c.carried; ++i) {
            Collectable& ball = *before[i];
            const bool off = i < knocked;  // the oldest go first
            EXPECT_EQ(ball.transform().parent() == nullptr, off) << "ball " << i;
            // A carried ball has no rigidbody; it gets one when it is knocked off, so that physics
            // can move it.
            EXPECT_EQ(ball.GetComponent<platform::Rigidbody>() != nullptr, off) << "ball " << i;
        }
        // The survivors move down and keep their order: after 5 carried and 3 lost, the old balls
        // 3 and 4 are at 0 and 1.
        for (int i = knocked; i < c.carried; ++i) EXPECT_EQ(carrier->currenBalls[i - knocked], before[i]);

        // For 5 carried and 3 lost the free places go from 5, 6, 7 to 5, 6, 7, 0, 1, 2. For 3
        // carried and 3 lost the two spent balls had already made it 5, 6, 7, 4, 3, and it stays
        // so.
        std::vector<Vector3> freeExpected = freeBefore;
        if (!c.levelLost)  // their places come back, at the end; a lost level keeps them
            for (int i = 0; i < knocked; ++i) freeExpected.push_back({static_cast<float>(i), 0, 0});
        EXPECT_EQ(carrier->localPositions, freeExpected);

        EXPECT_EQ(MirelEvents::gameState, c.levelLost ? GameState::Fail : GameState::Game);
        EXPECT_EQ(player->animator->enabled(), !c.levelLost);
        EXPECT_EQ(player->gameObject().activeSelf(), !c.levelLost) << "a lost level hides the player";
        if (c.levelLost) {
            EXPECT_EQ(player->playerState, PlayerState::Waiting);
        }
    }
}

TEST_F(TransporterTest, KnockedOffBallsFlyUpAndAwayAndStay) {
    Play();
    // The balls are children of the carrier and move with it, so ball 0 is now exactly at its
    // centre and ball 1 is beside it.
    carrier->transform().setPosition({0, 1, 0});
    Collectable& atCentre = *carrier->currenBalls[0];
    Collectable& aside = *carrier->currenBalls[1];  // one unit along +x
    // Read before the loss, because clearing the parent must keep the world position although the
    // local one changes its meaning.
    const Vector3 where = aside.transform().position();
    carrier->LoseBall(2);
    {
        SCOPED_TRACE("detached in place");
        ExpectNear(aside.transform().position(), where);
    }
    Tick();
    const Vector3 up = atCentre.GetComponent<platform::Rigidbody>()->velocity();
    const Vector3 away = aside.GetComponent<platform::Rigidbody>()->velocity();
    // A push straight out from the centre has no direction for a ball that is on the centre, so
    // the lift is what moves this one.
    EXPECT_GT(up.y, 0) << "the upwards modifier lifts even the ball at the centre";
    EXPECT_GT(away.y, 0);
    EXPECT_GT(away.x, 0) << "pushed away from the carrier's centre";
    // A long run of frames, to show that no delayed clean-up removes the ball and that its
    // collider stays off.
    Ticks(100);
    EXPECT_TRUE(platform::Ref<Collectable>(&aside)) << "the carrier never destroys what it knocked off";
    EXPECT_FALSE(ColliderOn(aside));
}

// In each frame x grows by the offset, z is set to the target's z plus the offset, and y closes
// 0.2 of its gap to the target at this step and then adds the offset. The target's x of 3 has no
// influence.
TEST_F(TransporterTest, FollowsTargetDepthExactlyEasesToItsHeightAndKeepsItsOwnSide) {
    Play();
    platform::SceneObject* target = scene.CreateObject("Target");
    target->transform().setPosition({3, 2, 10});
    carrier->target = &target->transform();
    carrier->followOffset = {0.5f, 0.1f, -1};
    carrier->transform().setPosition({1, 0, 0});

    Tick(0.02f, false);
    // From (1, 0, 0): x = 1 + 0.5, y = 0 + 0.2 * 2 + 0.1 = 0.5, z = 10 - 1.
    ExpectNear(carrier->transform().position(), {1.5f, 0.2f * 2 + 0.1f, 9});
    Tick(0.02f, false);
    // The second frame starts from y = 0.5 and reaches 0.5 + 0.3 + 0.1 = 0.9, so the offset is
    // added again and not just once.
    ExpectNear(carrier->transform().position(), {2.0f, 0.5f + 0.2f * (2 - 0.5f) + 0.1f, 9});

    target->transform().setPosition({3, 2, 20});
    Ticks(200, 0.02f, false);
    // The height rests where the step 0.2 * (2 - y) + 0.1 is zero, which gives y = 2.5.
    EXPECT_NEAR(carrier->transform().position().y, 2 + 5 * 0.1f, 1e-3f) << "settles at target + 5 * offset";
    EXPECT_NEAR(carrier->transform().position().z, 19, 1e-4f);
    // The two single frames count as well: 202 frames of 0.5 from x = 1 end at 102.
    EXPECT_NEAR(carrier->transform().position().x, 1 + 202 * 0.5f, 1e-2f) << "drifts by offset.x every frame";
}

TEST_F(TransporterTest, SlowPickupCountsAtOnceAndFliesIntoTheNextFreePlace) {
    Play();
    Collectable* pickup = LoosePickup({0, 0, 5});
    // The wrong tag is tried first, on the same pickup, to show that a refused touch leaves it
    // ready for the right one.
    auto* enemyPart = Toucher("Part");
    pickup->OnTriggerEnter(*enemyPart);
    EXPECT_EQ(carrier->currenBalls.size(), 5u) << "only balls collect";
    EXPECT_TRUE(ColliderOn(*pickup));

    auto* ball = Toucher("Ball");
    pickup->OnTriggerEnter(*ball);
    ASSERT_EQ(carrier->currenBalls.size(), 6u) << "counted before it arrives";
    EXPECT_EQ(carrier->currenBalls.back().get(), pickup);
    // The pickup becomes a child at once but keeps its world position. The flight then ends at a
    // place given in the carrier's own space.
    EXPECT_EQ(pickup->transform().parent(), &carrier->transform());
    {
        SCOPED_TRACE("it starts from where it was");
        ExpectNear(pickup->transform().position(), {0, 0, 5});
    }
    EXPECT_FALSE(ColliderOn(*pickup));
    EXPECT_EQ(CountRoots("Pop"), 1);
    ExpectNear(scene.Find("Pop")->transform().position(), {0, 0, 5});

    // 60 frames of 0.02 s are 1.2 s, enough for the flight to end.
    Ticks(60, 0.02f, false);
    {
        SCOPED_TRACE("the sixth place");
        ExpectNear(pickup->transform().localPosition(), {5, 0, 0});
    }
}

TEST_F(TransporterTest, TwoBallsReachingOnePickupInOneStepCarryItOnce) {
    // Both entries of the same physics step are delivered, the second after the first took it.
    Play();
    Collectable* pickup = LoosePickup({0, 0, 5});
    pickup->OnTriggerEnter(*Toucher("Ball"));
    pickup->OnTriggerEnter(*Toucher("Ball"));
    EXPECT_EQ(carrier->currenBalls.size(), 6u);
    EXPECT_EQ(CountRoots("Pop"), 1);
    // Spending takes the newest entry, which is the pickup. Had the second touch listed it again,
    // the other entry would still be in the list and the loop would find it.
    carrier->SpendBall();
    for (const auto& ball : carrier->currenBalls) EXPECT_NE(ball.get(), pickup) << "spent, not carried twice";
}

TEST_F(TransporterTest, FullCarrierRefusesAPickupWithAWarning) {
    // Five places are all used up by the five start balls.
    Play(5);
    Collectable* pickup = LoosePickup({0, 0, 5});
    // Capturing starts after the setup, so the single entry expected below comes from the refused
    // touch.
    platform::LogCapture log;
    pickup->OnTriggerEnter(*Toucher("Ball"));
    EXPECT_EQ(carrier->currenBalls.size(), 5u);
    EXPECT_EQ(pickup->transform().parent(), nullptr);
    EXPECT_TRUE(ColliderOn(*pickup)) << "still loose: a later touch may take it";
    EXPECT_EQ(CountRoots("Pop"), 0);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].level, platform::LogLevel::Warning);
    EXPECT_NE(log.entries[0].message.find("no free place"), std::string::npos);

    // This leaves 4 balls and one free place, so a count of 5 after the same touch shows that the
    // earlier refusal was not final.
    carrier->SpendBall();
    pickup->OnTriggerEnter(*Toucher("Ball"));
    EXPECT_EQ(carrier->currenBalls.size(), 5u) << "taken once a place is free";
}

TEST_F(TransporterTest, QuickPickupSnapsIntoThePlace) {
    Play();
    Collectable* pickup = LoosePickup({4, 4, 4});
    // The quick form needs no touching collider, returns true when the pickup was taken, and has
    // it in its place before any frame runs. The scale is checked one frame later.
    EXPECT_TRUE(pickup->GoToTransporter(true));
    EXPECT_EQ(carrier->currenBalls.size(), 6u);
    EXPECT_EQ(pickup->transform().parent(), &carrier->transform());
    ExpectNear(pickup->transform().localPosition(), {5, 0, 0});
    EXPECT_FALSE(ColliderOn(*pickup));
    Tick(0.02f, false);
    ExpectNear(pickup->transform().localScale(), {0.2f, 0.2f, 0.2f});
}

TEST_F(TransporterTest, SpendingRightAfterAPickupSpendsThePickupAndFreesItsPlace) {
    Play();
    Collectable* pickup = LoosePickup({0, 0, 5});
    pickup->OnTriggerEnter(*Toucher("Ball"));
    Ticks(60, 0.02f, false);
    Collectable* announced = nullptr;
    carrier->onSpendBall += [&](Collectable& c) { announced = &c; };

    EXPECT_EQ(carrier->SpendBall(), pickup);
    EXPECT_EQ(announced, pickup);
    EXPECT_EQ(carrier->currenBalls.size(), 5u);
    {
        SCOPED_TRACE("the place most recently taken");
        // The free list was 6, 7 and is now 6, 7, 5, so the freed place is the last in line to be
        // used again.
        ExpectNear(carrier->localPositions.back(), {5, 0, 0});
    }
}

// Two thrown balls touching the same pickup (in one physics step, or one after the other
// while it flies) must not carry it twice: the carrier would later spend it twice.
TEST_F(TransporterTest, APickupIsCollectedOnceHoweverOftenItIsTouched) {
    Play();
    Collectable* pickup = LoosePickup({0, 0, 5});
    pickup->OnTriggerEnter(*Toucher("Ball"));
    pickup->OnTriggerEnter(*Toucher("Ball"));
    // Both the quick and the flying form refuse a carried pickup and report it with false, so a
    // caller can tell that nothing was taken.
    EXPECT_FALSE(pickup->GoToTransporter(true)) << "already carried";
    EXPECT_FALSE(pickup->GoToTransporter(false)) << "already carried";
    EXPECT_EQ(carrier->currenBalls.size(), 6u);
    EXPECT_EQ(carrier->localPositions.size(), 2u) << "one place taken";
    EXPECT_EQ(CountRoots("Pop"), 1);

    // Six spends match the six balls carried. The spent ball is destroyed here by the caller, as
    // the test does not rely on the carrier to do it.
    for (int i = 0; i < 6; ++i) {
        Collectable* spent = carrier->SpendBall();
        ASSERT_NE(spent, nullptr);
        scene.Destroy(spent->gameObject());
    }
    Tick();
    EXPECT_TRUE(carrier->currenBalls.empty());
    EXPECT_EQ(carrier->localPositions.size(), 8u) << "every place back once";
}

TEST_F(TransporterTest, SpendingAPickupStillFlyingGivesBackThePlaceItWasFlyingTo) {
    Play();
    Collectable* pickup = LoosePickup({0, 3, 5});
    pickup->OnTriggerEnter(*Toucher("Ball"));
    Ticks(5, 0.02f, false);  // on its way, far from the sixth place
    // Guards the test itself: had the pickup already arrived, the place it flies to and its
    // current position would be the same, and the check below would prove nothing.
    ASSERT_GT(Vector3::Distance(pickup->transform().localPosition(), {5, 0, 0}), 0.5f);

    EXPECT_EQ(carrier->SpendBall(), pickup);
    // What comes back is the place reserved when the flight began, not the point the ball had
    // reached.
    ExpectNear(carrier->localPositions.back(), {5, 0, 0});
    std::vector<Vector3> places = carrier->localPositions;
    // The list now reads 6, 7, 5. The places differ in x alone, so sorting by x is enough to
    // compare them as a set.
    std::sort(places.begin(), places.end(), [](Vector3 a, Vector3 b) { return a.x < b.x; });
    EXPECT_EQ(places, (std::vector<Vector3>{{5, 0, 0}, {6, 0, 0}, {7, 0, 0}})) << "no made-up place";
}

// A carried ball destroyed by anything but the carrier must never be spent or knocked off.
TEST_F(TransporterTest, CarriedBallsThatAreGoneAreNeverSpentNorKnockedOff) {
    Play();
    Collectable* newest = carrier->currenBalls.back().get();
    Collectable* oldest = carrier->currenBalls.front().get();
    // Of balls 0 to 4 the last and the first are about to go, which leaves 1, 2 and 3, with 3 as
    // the newest.
    Collectable* newestLeft = carrier->currenBalls[3].get();
    scene.Destroy(newest->gameObject());
    scene.Destroy(oldest->gameObject());
    // The frame lets the destruction take effect, so that the carrier's references to these two
    // are empty when it spends.
    Tick();

    Collectable* spent = carrier->SpendBall();
    EXPECT_EQ(spent, newestLeft);
    // Five less two gone and one spent. The gone oldest ball is dropped as well, although spending
    // works from the other end.
    EXPECT_EQ(carrier->currenBalls.size(), 2u) << "the gone ones are dropped too";

    platform::LogCapture log;
    // Two real balls are left, so the first loss must not end the level and the second must. A
    // gone ball still counted would shift that moment.
    carrier->LoseBall(1);
    EXPECT_EQ(carrier->currenBalls.size(), 1u);
    EXPECT_EQ(MirelEvents::gameState, GameState::Game);
    carrier->LoseBall(1);
    EXPECT_EQ(MirelEvents::gameState, GameState::Fail) << "the last one lost loses the level";
    EXPECT_TRUE(log.entries.empty());
}

// The carrier is emptied by spending, since losing the last ball would end the level. The listener
// is attached afterwards, so it hears only the spend that finds nothing: no ball, no announcement.
TEST_F(TransporterTest, SpendingFromAnEmptyCarrierGivesNothing) {
    Play();
    while (!carrier->currenBalls.empty()) carrier->SpendBall();
    int announcements = 0;
    carrier->onBallCountUpdate += [&] { ++announcements; };
    EXPECT_EQ(carrier->SpendBall(), nullptr);
    EXPECT_EQ(announcements, 0);
}

TEST_F(TransporterTest, ACarrierWithoutAPlayerSaysSoAndAGoneCarrierLeavesThePlayerEventClean) {
    {
        platform::LogCapture log;
        // No frame has run when the log is read, so the error comes while the carrier is being
        // added.
        AddCarrier();
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(log.entries[0].level, platform::LogLevel::Error);
        EXPECT_NE(log.entries[0].message.find("PlayerController"), std::string::npos);
    }
    Restart();
    AddPlayer();
    // The player may have other listeners, so the counts are compared with this start value and
    // not with zero.
    const std::size_t before = player->onSpawnBall.Count();
    AddCarrier();
    EXPECT_EQ(player->onSpawnBall.Count(), before + 1);
    scene.Destroy(carrier->gameObject());
    // Carries out the destruction now, without running a frame; by then the carrier must have
    // removed its own listener.
    scene.FlushDestroyed();
    EXPECT_EQ(player->onSpawnBall.Count(), before);
}

// Setup lists the carrier itself first and then its descendants, parents before children, and
// replaces the free places with their local positions. The balls are removed with LoseBall because
// it detaches them; that this ends the level does not matter here.
TEST_F(TransporterTest, SetupListsTheHierarchyAndItsLocalPlaces) {
    Play();
    platform::SceneObject* a = scene.CreateObject("A", &carrier->transform());
    a->transform().setLocalPosition({1, 2, 3});
    platform::SceneObject* b = scene.CreateObject("B", &a->transform());
    // B hangs below A, so its entry stays (0, 1, 0), relative to A and not to the carrier.
    b->transform().setLocalPosition({0, 1, 0});
    // The carried balls are children too; Setup is an authoring step meant for place markers.
    while (!carrier->currenBalls.empty()) carrier->LoseBall(1);
    carrier->transform().setPosition({7, 0, 0});
    carrier->Setup();
    ASSERT_EQ(carrier->childs.size(), 3u);
    EXPECT_EQ(carrier->childs[0].get(), &carrier->transform());
    EXPECT_EQ(carrier->childs[1].get(), &a->transform());
    EXPECT_EQ(carrier->childs[2].get(), &b->transform());
    EXPECT_EQ(carrier->localPositions, (std::vector<Vector3>{{7, 0, 0}, {1, 2, 3}, {0, 1, 0}}));
}

}  // namespace
