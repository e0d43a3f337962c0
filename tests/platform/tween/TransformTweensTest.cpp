// Tweens of a Transform, on objects of a real scene.
#include "platform/tween/TransformTweens.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TweenTestSupport.h"
#include "platform/scene/Scene.h"

namespace platform {
namespace {

using tweentest::kFrame;

// The tolerance applies to each axis by itself, not to the distance between the points.
void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

bool SameRotation(Quaternion a, Quaternion b) { return Quaternion::Angle(a, b) < 0.05f; }  // degrees

class TransformTweenTest : public tweentest::TweenTest {
protected:
    // The base class clears the manager first. The parent is moved and scaled so that world and
    // local values differ: a local position of (1, 1, 1) lies at 10 + 2 * 1 = 12 in world x and at
    // 2 in y and z. A tween that mixed up the two spaces would miss its target.
    void SetUp() override {
        TweenTest::SetUp();
        parent = &scene.CreateObject("parent")->transform();
        parent->setPosition({10, 0, 0});
        parent->setLocalScale({2, 2, 2});
        t = &scene.CreateObject("x", parent)->transform();
        t->setLocalPosition({1, 1, 1});
        t->setLocalScale({0.5f, 0.5f, 0.5f});
    }
    Scene scene;
    Transform* parent = nullptr;
    Transform* t = nullptr;
};

// One kind of tween: `start` makes it with a duration of 1 s, `read` fetches the value it drives,
// in the same space, and `end` is where that value must arrive.
struct VectorCase {
    const char* name;
    std::function<Tween(Transform&)> start;
    std::function<Vector3(const Transform&)> read;
    Vector3 end;
};

TEST_F(TransformTweenTest, EachKindMovesItsValueHalfwayThenExactlyToTheEnd) {
    // The ends are absolute values even for LocalMoveBy: from (1, 1, 1), a move by (2, 0, -2)
    // arrives at (3, 1, -1).
    const VectorCase cases[] = {
        {"MoveTo (world)", [](Transform& x) { return MoveTo(x, {14, 2, 2}, 1.0f); },
         [](const Transform& x) { return x.position(); }, {14, 2, 2}},
        {"LocalMoveTo", [](Transform& x) { return LocalMoveTo(x, {3, -1, 1}, 1.0f); },
         [](const Transform& x) { return x.localPosition(); }, {3, -1, 1}},
        {"LocalMoveBy", [](Transform& x) { return LocalMoveBy(x, {2, 0, -2}, 1.0f); },
         [](const Transform& x) { return x.localPosition(); }, {3, 1, -1}},
        {"ScaleTo", [](Transform& x) { return ScaleTo(x, Vector3{1.5f, 0.5f, 2.5f}, 1.0f); },
         [](const Transform& x) { return x.localScale(); }, {1.5f, 0.5f, 2.5f}},
        {"ScaleTo uniform", [](Transform& x) { return ScaleTo(x, 0.0f, 1.0f); },
         [](const Transform& x) { return x.localScale(); }, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one object, so each has to begin from the same pose. `start` is read
        // after this reset, because the halfway point is worked out from it: for MoveTo, between
        // (12, 2, 2) and (14, 2, 2), that is (13, 2, 2).
        t->setLocalPosition({1, 1, 1});
        t->setLocalScale({0.5f, 0.5f, 0.5f});
        Vector3 start = c.read(*t);
        Tween tween = c.start(*t).SetEase(Ease::Linear);
        RunFrames(30);
        ExpectNear(c.read(*t), Vector3::Lerp(start, c.end, 0.5f), 1e-3f);
        RunFrames(30);
        EXPECT_TRUE(tween.IsComplete());
        // The tolerance is tighter than at the halfway point, since the last update has to land on
        // the end value itself.
        ExpectNear(c.read(*t), c.end, 1e-5f);
    }
}

TEST_F(TransformTweenTest, RotateToTurnsTheWorldRotationTheShortWay) {
    // The child turns with its parent, so its world rotation begins at 90 degrees. Halfway to 150
    // is 120 by the short way; the long way round would pass through 300.
    parent->setRotation(Quaternion::Euler(0, 90, 0));
    Quaternion target = Quaternion::Euler(0, 150, 0);
    RotateTo(*t, target, 1.0f).SetEase(Ease::Linear);
    RunFrames(30);
    EXPECT_TRUE(SameRotation(t->rotation(), Quaternion::Euler(0, 120, 0)));
    RunFrames(30);
    EXPECT_NEAR(Quaternion::Angle(t->rotation(), target), 0.0f, 1e-2f);
}

TEST_F(TransformTweenTest, AdditiveMovesAddUpWithEachOtherAndWithOtherWriters) {
    // An additive move has to add each frame's share to whatever the position is now. Writing
    // start plus progress would wipe out the other move and the jump in z. The sum is (1, 1, 1) +
    // (1, 0, 0) + (0, 2, 0) + (0, 0, 5) = (2, 3, 6).
    LocalMoveBy(*t, {1, 0, 0}, 0.5f);
    LocalMoveBy(*t, {0, 2, 0}, 0.25f).SetEase(Ease::InBack);
    for (int i = 0; i < 40; ++i) {
        Tweens::Main().Update(kFrame);
        if (i == 10) t->setLocalPosition(t->localPosition() + Vector3{0, 0, 5});  // someone else's move
    }
    ExpectNear(t->localPosition(), {2, 3, 6});
}

TEST_F(TransformTweenTest, AMoveToWithADelayStartsFromWhereTheAdditiveMoveHasTakenIt) {
    // The slow pickup: a lift by (0, 1, 0) over 0.5 s, and a move into its place after 0.2 s.
    LocalMoveBy(*t, {0, 1, 0}, 0.5f).SetEase(Ease::Linear);
    Tween place = LocalMoveTo(*t, {0, 0, 0}, 0.5f).SetEase(Ease::Linear).SetDelay(0.2f);
    Vector3 atStart;
    place.OnStart([&] { atStart = t->localPosition(); });
    // 12 frames are the 0.2 s of delay. The lift was made first and has its turn first in that
    // update, so it has covered 0.2 / 0.5 = 0.4 of its way when the move reads its start: y = 1.4.
    RunFrames(12);
    ExpectNear(atStart, {1, 1.4f, 1});
    // The move ends at 0.2 + 0.5 = 0.7 s, frame 42. The lift is over at frame 30, so nothing
    // shifts the object away from the end position afterwards.
    RunFrames(30);
    EXPECT_TRUE(place.IsComplete());
    ExpectNear(t->localPosition(), {0, 0, 0}, 1e-5f);
}

TEST_F(TransformTweenTest, LocalTurnSnapsAndTurnsBackAboutTheObjectsOwnAxes) {
    // The star's twist: +60 about local z at once, -60 over 0.2 s starting together.
    Quaternion start = Quaternion::Euler(10, 20, 30);
    t->setLocalRotation(start);
    LocalRotateBy(*t, {0, 0, 60}, 0.0f).SetEase(Ease::OutSine);
    Tween back = LocalRotateBy(*t, {0, 0, -60}, 0.2f).SetEase(Ease::OutSine);
    // A step of no time is enough for the turn of duration 0 to land, while the turn back has not
    // advanced yet. That shows the full 60 degrees by itself.
    Tweens::Main().Update(0.0f);
    EXPECT_TRUE(SameRotation(t->localRotation(), start * Quaternion::Euler(0, 0, 60)));
    RunFrames(6);
    // 6 of 12 frames are half the time, but OutSine is already at about 0.71 there. The turn back
    // has undone some 42 of the 60 degrees and leaves about 18. Multiplying on the right of
    // `start` makes it a turn about the object's own z axis.
    float halfway = Evaluate(Ease::OutSine, 0.5f) * -60.0f;
    EXPECT_TRUE(SameRotation(t->localRotation(), start * Quaternion::Euler(0, 0, 60 + halfway)));
    RunFrames(6);
    EXPECT_TRUE(back.IsComplete());
    EXPECT_TRUE(SameRotation(t->localRotation(), start)) << t->localRotation();
}

TEST_F(TransformTweenTest, PunchSwingsAroundTheStartAndReturnsToItExactly) {
    t->setLocalScale({2, 2, 2});
    Tween punch = PunchScale(*t, {0.25f, 0.25f, 0.25f}, 0.1f, 10, 1.0f);
    float lowest = 2, highest = 2;
    int frames = 0;
    while (!punch.IsComplete() && frames < 100) {
        // Steps of 2 ms give 50 samples over 0.1 s, enough to catch the swings near their peaks.
        // At 60 frames a second there would be 6.
        Tweens::Main().Update(0.002f);
        ++frames;
        lowest = std::min(lowest, t->localScale().x);
        highest = std::max(highest, t->localScale().x);
    }
    EXPECT_EQ(frames, 50);
    // The full punch would reach 2 + 0.25 = 2.25.
    EXPECT_GT(highest, 2.2f);
    EXPECT_LT(lowest, 1.85f) << "elasticity 1 swings behind the start too";
    EXPECT_EQ(t->localScale(), (Vector3{2, 2, 2}));
}

TEST_F(TransformTweenTest, PunchWithNoVibratoGoesOutOnceAndBackToTheScaleItHadWhenItBegan) {
    // The star's squash: a negative punch, vibrato 0, out-expo, after a delay.
    Tween punch = PunchScale(*t, {-0.2f, -0.1f, 0}, 0.5f, 0, 1.0f).SetEase(Ease::OutExpo).SetDelay(0.1f);
    // The punch takes its base scale when the delay ends, so it starts from and returns to 1, not
    // the 0.5 the object had when the tween was made.
    t->setLocalScale({1, 1, 1});  // changed before the punch begins
    std::vector<float> xs;
    // Delay and punch take 0.6 s, about 60 steps of 0.01 s. The limit of 100 keeps a punch that
    // never completes from hanging the test.
    while (!punch.IsComplete() && xs.size() < 100) {
        Tweens::Main().Update(0.01f);
        xs.push_back(t->localScale().x);
    }
    // The deepest point splits the samples in two. Falling before it and rising after it means one
    // dip; a swing past the start would break the order. Equal samples during the delay still
    // count as sorted.
    auto deepest = std::min_element(xs.begin(), xs.end());
    EXPECT_NEAR(*deepest, 0.8f, 1e-3f);
    EXPECT_TRUE(std::is_sorted(xs.begin(), deepest, std::greater<float>())) << "down once";
    EXPECT_TRUE(std::is_sorted(deepest, xs.end())) << "then back up, no swing";
    EXPECT_EQ(t->localScale(), (Vector3{1, 1, 1}));
}

TEST_F(TransformTweenTest, APunchOfNoDurationIsRefusedWithALogLine) {
    LogCapture log;
    // A punch ends where it began, so without a duration there would be nothing to see. It is
    // turned down with an inactive handle and a warning, unlike the turn of duration 0 above,
    // which snaps to its end.
    Tween punch = PunchScale(*t, {0.3f, 0.3f, 0}, 0.0f, 0, 1.0f);
    EXPECT_FALSE(punch.IsActive());
    EXPECT_EQ(Tweens::Main().Count(), 0);
    RunFrames(5);
    EXPECT_EQ(t->localScale(), (Vector3{0.5f, 0.5f, 0.5f}));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].level, LogLevel::Warning);
    EXPECT_NE(log.entries[0].message.find("PunchScale"), std::string::npos);
}

TEST_F(TransformTweenTest, ATweenOfADestroyedObjectStopsQuietly) {
    int callbacks = 0;
    Tween shrink = ScaleTo(*t, 0.0f, 1.0f).OnUpdate([&] { ++callbacks; }).OnComplete([&] { ++callbacks; });
    Tween childMove = LocalMoveTo(*t, {5, 5, 5}, 1.0f);
    RunFrames(10);
    // Taken before the object goes, because OnUpdate has been counting until now. From here on the
    // count has to stand still.
    int before = callbacks;
    scene.Destroy(parent->gameObject());  // takes the child with it at the end of the frame
    // Destroy only marks the objects; the flush removes them, and the tweens must be inactive
    // right after it, without waiting for an update.
    scene.FlushDestroyed();
    EXPECT_FALSE(shrink.IsActive());
    RunFrames(100);
    EXPECT_EQ(callbacks, before);
    EXPECT_FALSE(shrink.IsComplete());
    EXPECT_FALSE(childMove.IsComplete());
    EXPECT_EQ(Tweens::Main().Count(), 0);
}

TEST_F(TransformTweenTest, TheBallsShrinkCanDestroyItsOwnObjectOnComplete) {
    // The ball: a timer, then a shrink to nothing whose completion destroys the ball.
    SceneObject& ball = t->gameObject();
    bool destroyed = false;
    // The lambdas hold references to this function's locals. That works because all the updates
    // that run them happen before the function returns.
    After(&ball, 1.0f, [&] {
        ScaleTo(ball.transform(), 0.0f, 1.0f).OnComplete([&] {
            scene.Destroy(ball);
            destroyed = true;
        });
    });
    // The timer fires in update 60. The shrink made inside it begins with update 61 and completes
    // 60 updates later, in 120.
    EXPECT_EQ(FramesUntil([&] { return destroyed; }), 120);
    // The ball can still be read here because Destroy waits for the flush. After the next line the
    // reference must not be used.
    EXPECT_EQ(ball.transform().localScale(), Vector3::zero());
    scene.FlushDestroyed();
    RunFrames(5);
    EXPECT_EQ(Tweens::Main().Count(), 0);
}

}  // namespace
}  // namespace platform
