/*
 * Drives the static Touch input with scripted presses, moves and releases, and checks which finger
 * events each Update raises, in what order and with what records. Input is only recorded when it
 * arrives; Update applies it, so each test alternates between recording input and running Frame.
 * The fixture's handlers copy every event into a log and a list of records, which the tests then
 * compare. Fingers, handlers and the UI query are global, so they are cleared around each test.
 */
#include "platform/touch/Touch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

// Subscribes to the three events and writes "down0", "update1", "up0"... into one log.
class TouchEvents : public ::testing::Test {
protected:
    void SetUp() override {
        Touch::Reset();
        Touch::SetScreenSize(1080, 1920);
        Touch::SetOverGuiQuery(nullptr);
        Touch::OnFingerDown.Subscribe(this, [this](const Finger& f) { Note("down", f); });
        Touch::OnFingerUpdate.Subscribe(this, [this](const Finger& f) { Note("update", f); });
        Touch::OnFingerUp.Subscribe(this, [this](const Finger& f) { Note("up", f); });
    }
    void TearDown() override {
        // The handlers capture this fixture, or are keyed by its log, so they must be gone before
        // it is destroyed.
        Touch::OnFingerDown.Clear();
        Touch::OnFingerUpdate.Clear();
        Touch::OnFingerUp.Clear();
        Touch::SetOverGuiQuery(nullptr);
        Touch::Reset();
    }
    // Stores a copy of the record, so tests can still inspect it after later frames have changed
    // the finger.
    void Note(const char* what, const Finger& f) {
        log.push_back(what + std::to_string(f.index));
        seen.push_back(f);
    }
    // Runs one frame and returns what it raised.
    std::vector<std::string> Frame() {
        // Emptied before Update, so the log and records hold this frame's events alone.
        log.clear();
        seen.clear();
        Touch::Update();
        return log;
    }
    // The i-th record the handlers got in the last frame (a blank one, and a failure, if none).
    Finger Seen(std::size_t i) {
        // The failure is non-fatal, so the blank record lets the test run on without reading past
        // the end.
        if (i < seen.size()) return seen[i];
        ADD_FAILURE() << "only " << seen.size() << " records this frame";
        return Finger{};
    }
    using Log = std::vector<std::string>;
    Log log;
    std::vector<Finger> seen;  // the records the handlers got, in order
};

// The press frame already carries an update, and the lift frame still gets one before its up. A
// handler that only listens to updates therefore sees the first and the last position.
TEST_F(TouchEvents, HoldAndLiftGiveDownUpdateUpInOrderPerFrame) {
    Touch::Press(0, {100, 200});
    EXPECT_EQ(Frame(), (Log{"down0", "update0"}));
    EXPECT_EQ(Frame(), (Log{"update0"}));
    EXPECT_EQ(Frame(), (Log{"update0"}));
    Touch::Release(0);
    EXPECT_EQ(Frame(), (Log{"update0", "up0"}));
    EXPECT_EQ(Frame(), Log{});
    EXPECT_TRUE(Touch::Fingers().empty());
}

TEST_F(TouchEvents, RecordsCarryThisFrameAndLastFrameState) {
    Touch::Press(0, {100, 200});
    Frame();
    ASSERT_EQ(seen.size(), 2u);
    for (const Finger& f : seen) {
        EXPECT_TRUE(f.set);
        EXPECT_FALSE(f.lastSet);
        EXPECT_TRUE(f.Down());
        EXPECT_EQ(f.ScreenDelta(), Vector2(0, 0));  // no movement in the first frame
    }
    Touch::Move(0, {130, 160});
    Frame();
    // One record now, because a finger that stays held raises only an update.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(Seen(0).set && Seen(0).lastSet);
    EXPECT_EQ(Seen(0).screenPosition, Vector2(130, 160));
    EXPECT_EQ(Seen(0).lastScreenPosition, Vector2(100, 200));
    EXPECT_EQ(Seen(0).ScreenDelta(), Vector2(30, -40));
    EXPECT_EQ(Seen(0).startScreenPosition, Vector2(100, 200));
    EXPECT_EQ(Seen(0).age, 1);

    // The lift frame: the up handler sees the last position, already applied by the update.
    Touch::Move(0, {150, 150});
    Touch::Release(0);
    Frame();
    ASSERT_EQ(seen.size(), 2u);
    for (const Finger& f : seen) {
        EXPECT_FALSE(f.set);
        EXPECT_TRUE(f.lastSet);
        EXPECT_TRUE(f.Up());
        EXPECT_EQ(f.screenPosition, Vector2(150, 150));
    }
}

// A press ends what a finger takes in for that frame. The move and release stay queued and are
// applied together in the next one, so even the shortest tap gives a down and an up in separate
// frames.
TEST_F(TouchEvents, ATapBetweenTwoFramesIsSpreadOverTwoFrames) {
    Touch::Press(0, {10, 10});
    Touch::Move(0, {20, 30});
    Touch::Release(0);
    EXPECT_EQ(Frame(), (Log{"down0", "update0"}));
    EXPECT_EQ(Seen(0).screenPosition, Vector2(10, 10));  // what came after the press waits
    EXPECT_EQ(Frame(), (Log{"update0", "up0"}));
    EXPECT_EQ(Seen(1).screenPosition, Vector2(20, 30));
    EXPECT_EQ(Frame(), Log{});
}

// Here the release closes the frame and the new press waits. The second touch starts afresh: its
// delta is zero although the finger jumped from (10, 10) to (500, 500).
TEST_F(TouchEvents, ALiftAndPressBetweenFramesIsNotLost) {
    Touch::Press(0, {10, 10});
    Frame();
    Touch::Release(0);
    Touch::Press(0, {500, 500});
    EXPECT_EQ(Frame(), (Log{"update0", "up0"}));
    EXPECT_EQ(Seen(1).screenPosition, Vector2(10, 10));
    EXPECT_EQ(Frame(), (Log{"down0", "update0"}));
    EXPECT_EQ(Seen(0).screenPosition, Vector2(500, 500));
    EXPECT_EQ(Seen(0).ScreenDelta(), Vector2(0, 0));
}

// Finger 1 is pressed first yet reported second, and one finger's events are finished before the
// next finger's begin.
TEST_F(TouchEvents, TwoFingersAreReportedInIndexOrderEachWithItsOwnEvents) {
    Touch::Press(1, {900, 900});
    Touch::Press(0, {100, 100});
    EXPECT_EQ(Frame(), (Log{"down0", "update0", "down1", "update1"}));
    Touch::Release(0);
    EXPECT_EQ(Frame(), (Log{"update0", "up0", "update1"}));
    Touch::Press(0, {200, 200});
    Touch::Release(1);
    EXPECT_EQ(Frame(), (Log{"down0", "update0", "update1", "up1"}));
    ASSERT_EQ(Touch::Fingers().size(), 2u);  // finger 1 is still reported in its lift frame
    // The lifted finger leaves the list on the Update after its up event, and looking it up then
    // gives null.
    EXPECT_EQ(Frame(), (Log{"update0"}));
    ASSERT_NE(Touch::GetFinger(0), nullptr);
    EXPECT_EQ(Touch::GetFinger(1), nullptr);
}

// A move or release for a finger that is not down is dropped, so it raises nothing and creates no
// finger. A second press gives no second down event.
TEST_F(TouchEvents, InputThatIsNotAFingerIsIgnored) {
    Touch::Move(0, {1, 1});  // a hovering mouse
    Touch::Release(3);
    EXPECT_EQ(Frame(), Log{});
    Touch::Press(0, {5, 5});
    Touch::Press(0, {7, 7});  // pressing a held finger again only moves it
    EXPECT_EQ(Frame(), (Log{"down0", "update0"}));
    EXPECT_EQ(Frame(), (Log{"update0"}));
    EXPECT_EQ(Seen(0).screenPosition, Vector2(7, 7));
    EXPECT_TRUE(Touch::IsHeld(0));
}

TEST_F(TouchEvents, InputRecordedByAHandlerWaitsForTheNextFrame) {
    // Keyed by the log's address, which keeps this subscription apart from the fixture's own,
    // keyed by this.
    Touch::OnFingerDown.Subscribe(&log, [](const Finger& f) { Touch::Release(f.index); });
    Touch::Press(0, {5, 5});
    EXPECT_EQ(Frame(), (Log{"down0", "update0"}));
    EXPECT_EQ(Frame(), (Log{"update0", "up0"}));
}

// Both fingers still get their full events, although the handler resets during the first down.
// Only afterwards are they no longer held, so the later release finds nothing to lift.
TEST_F(TouchEvents, AResetDuringARaiseFinishesTheFrameAndForgetsTheFingers) {
    Touch::OnFingerDown.Subscribe(&log, [](const Finger&) { Touch::Reset(); });
    Touch::Press(0, {5, 5});
    Touch::Press(1, {6, 6});
    EXPECT_EQ(Frame(), (Log{"down0", "update0", "down1", "update1"}));
    EXPECT_FALSE(Touch::IsHeld(0));
    Touch::Release(0);  // no longer held: ignored
    EXPECT_EQ(Frame(), Log{});
}

// The query runs once per finger per frame, the lift frame included, giving three calls for three
// frames. isOverGui follows the latest answer, while startedOverGui keeps the one from the press.
TEST_F(TouchEvents, OverGuiIsAskedEveryFrameAtTheFingersPosition) {
    std::vector<Vector2> asked;
    // Captures a local by reference, so the query must not run once the test body has ended;
    // TearDown removes it before anything calls Update again.
    Touch::SetOverGuiQuery([&](Vector2 p) {
        asked.push_back(p);
        return p.x < 100;  // a UI strip on the left
    });
    Touch::Press(0, {50, 50});
    Frame();
    EXPECT_TRUE(Seen(0).isOverGui);
    EXPECT_TRUE(Seen(0).startedOverGui);
    Touch::Move(0, {500, 50});
    Frame();
    EXPECT_FALSE(Seen(0).isOverGui);
    EXPECT_TRUE(Seen(0).startedOverGui);
    Touch::Move(0, {60, 50});
    Touch::Release(0);
    Frame();
    // The lift frame holds an update and an up record; the last one is the up.
    EXPECT_TRUE(Seen(seen.size() - 1).isOverGui);  // lifted over UI
    EXPECT_EQ(asked, (std::vector<Vector2>{{50, 50}, {500, 50}, {60, 50}}));

    // A new finger is judged by its own press, not by what the earlier finger did.
    Touch::Press(1, {500, 50});
    Frame();
    EXPECT_FALSE(Seen(0).isOverGui);
    EXPECT_FALSE(Seen(0).startedOverGui);
}

// At 540x960 the scale is 540 / 1080 = 0.5, so 100 pixels become 200 scaled ones. Landscape
// 1920x1080 still gives 1, since the shorter side counts. A 0x0 screen is treated as if that side
// were 1, which keeps the divisor above zero.
TEST_F(TouchEvents, ScaledDeltaDividesByTheShorterSideOver1080) {
    struct Case {
        int w, h;
        float scale;
    };
    for (Case c : {Case{1080, 1920, 1.0f}, Case{540, 960, 0.5f}, Case{1920, 1080, 1.0f}, Case{2160, 3840, 2.0f},
                   Case{0, 0, 1.0f / 1080}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // Finger 0 is still held from the previous case; without the reset, the press below would
        // only move it and not start a new touch. The subscriptions survive a reset, so Frame
        // keeps recording.
        Touch::Reset();
        Touch::SetScreenSize(c.w, c.h);
        EXPECT_FLOAT_EQ(Touch::ScalingFactor(), c.scale);
        Touch::Press(0, {0, 0});
        Frame();
        Touch::Move(0, {100, -50});
        Frame();
        EXPECT_FLOAT_EQ(Seen(0).ScaledDelta().x, 100 / c.scale);
        EXPECT_FLOAT_EQ(Seen(0).ScaledDelta().y, -50 / c.scale);
    }
}

}  // namespace
