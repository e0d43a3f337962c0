/*
 * Drives a real SDL window on the offscreen driver by pushing events into SDL's queue and polling
 * them. PollEvents turns them into Touch fingers, screen sizes, escape calls and focus
 * announcements, and Touch::Update then makes the finger changes readable, so the tests push,
 * poll, update and look, in that order. SDL counts y downwards from the top and Touch counts it
 * upwards from the bottom, which is why the expected heights are mirrored. Touch and Canvas sizes
 * are shared by the whole process and are put back after each test.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "platform/app/AppEvents.h"
#include "platform/app/Window.h"
#include "platform/render/Camera.h"
#include "platform/touch/Touch.h"
#include "platform/ui/Canvas.h"

using namespace platform;

namespace {

// The window's input and sizes, driven by events pushed into SDL's queue of an offscreen window.
class WindowEvents : public ::testing::Test {
protected:
    // The driver is chosen through the environment, which has to happen before Open starts the
    // video system. Skipping here also keeps the test body from running on a machine without a
    // usable context.
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (!window.Open(200, 400, true)) GTEST_SKIP() << "no GL ES 3.0 context can be made here";
        Touch::Reset();
    }
    // Fingers and sizes are static state, so a 200 by 400 screen left behind would change the
    // results of tests that run later in the same process.
    void TearDown() override {
        Touch::Reset();
        Touch::SetScreenSize(1080, 1920);
        Canvas::SetScreenSize(1080, 1920);
    }
    // SDL copies the event into its queue, so the address of this parameter need not outlive the
    // call.
    static void Push(SDL_Event e) { SDL_PushEvent(&e); }
    // The members of SDL_Event share one piece of memory, so just the part that belongs to the
    // type is filled in. Motion carries the left button as held, which makes it a drag; a test for
    // hovering clears that state.
    static SDL_Event Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    // SDL gives touch positions as fractions of the window from 0 to 1, unlike the mouse, whose
    // positions are whole units of the window.
    static SDL_Event FingerEvent(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    // GoogleTest builds a new fixture for each test, so each one opens its own window.
    Window window;
};

TEST_F(WindowEvents, OpeningSetsTheScreenSizeEverywhere) {
    EXPECT_EQ(window.width(), 200);
    EXPECT_EQ(window.height(), 400);
    EXPECT_EQ(Touch::ScreenSize(), Vector2(200, 400));
    EXPECT_EQ(Canvas::ScreenSize(), Vector2(200, 400));
    EXPECT_EQ(Camera::ScreenSize(), Vector2(200, 400));
    EXPECT_TRUE(window.offscreen());
}

TEST_F(WindowEvents, TheMouseIsFingerZeroWithYGoingUp) {
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 30, 100));
    ASSERT_TRUE(window.PollEvents());
    Touch::Update();
    const Finger* f = Touch::GetFinger(0);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->Down());
    // The window is 400 high, so y = 100 from the top becomes 400 - 100 = 300.
    EXPECT_EQ(f->screenPosition, Vector2(30, 300));

    Push(Mouse(SDL_MOUSEMOTION, 50, 150));
    window.PollEvents();
    Touch::Update();
    EXPECT_EQ(Touch::GetFinger(0)->screenPosition, Vector2(50, 250));

    Push(Mouse(SDL_MOUSEBUTTONUP, 60, 160));
    window.PollEvents();
    Touch::Update();
    // A lifted finger stays readable for one Update with Up() true, at the place of the release:
    // 400 - 160 = 240.
    ASSERT_NE(Touch::GetFinger(0), nullptr);
    EXPECT_TRUE(Touch::GetFinger(0)->Up());
    EXPECT_EQ(Touch::GetFinger(0)->screenPosition, Vector2(60, 240));

    // Moving without the button held is hovering, not a finger.
    SDL_Event hover = Mouse(SDL_MOUSEMOTION, 10, 10);
    hover.motion.state = 0;
    Push(hover);
    window.PollEvents();
    Touch::Update();
    EXPECT_EQ(Touch::GetFinger(0), nullptr);
}

// Index 0 is kept for the mouse, so touches start at 1 whatever their SDL id. The fractions are
// scaled and then mirrored: 0.25 of 200 is 50, and 400 - 0.25 * 400 is 300.
TEST_F(WindowEvents, TouchesAreFingersFromOneAndFreeTheirIndexOnLift) {
    Push(FingerEvent(SDL_FINGERDOWN, 9001, 0.25f, 0.25f));
    Push(FingerEvent(SDL_FINGERDOWN, 9002, 0.5f, 0.5f));
    window.PollEvents();
    Touch::Update();
    ASSERT_NE(Touch::GetFinger(1), nullptr);
    ASSERT_NE(Touch::GetFinger(2), nullptr);
    EXPECT_EQ(Touch::GetFinger(1)->screenPosition, Vector2(50, 300));
    EXPECT_EQ(Touch::GetFinger(2)->screenPosition, Vector2(100, 200));
    EXPECT_EQ(Touch::GetFinger(0), nullptr);

    // Lifting the first touch must not move the second one down: it keeps index 2 while index 1
    // becomes free.
    Push(FingerEvent(SDL_FINGERUP, 9001, 0.25f, 0.25f));
    window.PollEvents();
    Touch::Update();
    EXPECT_TRUE(Touch::GetFinger(1)->Up());
    Push(FingerEvent(SDL_FINGERDOWN, 9003, 1.0f, 0.0f));  // takes the freed index
    window.PollEvents();
    Touch::Update();
    ASSERT_NE(Touch::GetFinger(1), nullptr);
    EXPECT_TRUE(Touch::GetFinger(1)->Down());
    EXPECT_EQ(Touch::GetFinger(1)->screenPosition, Vector2(200, 400));
    // No event came for the second touch since its press, and it must still count as touching.
    EXPECT_TRUE(Touch::GetFinger(2)->set);
}

TEST_F(WindowEvents, EscapeCallsTheHandlerAndQuitEndsThePolling) {
    int escapes = 0;
    window.SetEscapeHandler([&] { ++escapes; });
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    Push(key);
    // The first press is already copied into the queue, so changing this event affects the second
    // push alone.
    key.key.repeat = 1;  // held down: no repeats
    Push(key);
    EXPECT_TRUE(window.PollEvents());
    EXPECT_EQ(escapes, 1);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    // False is the signal to end the main loop; the escape key above left the result true.
    EXPECT_FALSE(window.PollEvents());
}

TEST_F(WindowEvents, ResizingUpdatesTheScreenSizes) {
    // Opening the window made its GL context current, which gives the test a way to the SDL window
    // inside.
    SDL_Window* sdl = SDL_GL_GetCurrentWindow();
    ASSERT_NE(sdl, nullptr);
    SDL_SetWindowSize(sdl, 300, 500);
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    Push(resized);
    window.PollEvents();
    int w = 0, h = 0;
    // The drawable size is in pixels and may differ from the window size on dense displays, so the
    // shared sizes are compared with what SDL reports here.
    SDL_GL_GetDrawableSize(sdl, &w, &h);
    EXPECT_EQ(window.width(), w);
    EXPECT_EQ(Touch::ScreenSize(), Vector2(static_cast<float>(w), static_cast<float>(h)));
    EXPECT_EQ(Canvas::ScreenSize(), Vector2(static_cast<float>(w), static_cast<float>(h)));
    EXPECT_EQ(Camera::ScreenSize(), Vector2(static_cast<float>(w), static_cast<float>(h)));
    EXPECT_EQ(w, 300);
}

// A full-screen switch without a window manager resizes the window and sends nothing.
TEST_F(WindowEvents, ASilentResizeIsFollowedAtTheNextPoll) {
    SDL_Window* sdl = SDL_GL_GetCurrentWindow();
    ASSERT_NE(sdl, nullptr);
    SDL_SetWindowSize(sdl, 320, 480);
    // With the queue emptied, the poll gets no resize event to act on and has to find the new size
    // by itself.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // whatever SDL queued about it is lost
    window.PollEvents();
    EXPECT_EQ(window.width(), 320);
    EXPECT_EQ(window.height(), 480);
    EXPECT_EQ(Touch::ScreenSize(), Vector2(320, 480));
    EXPECT_EQ(Canvas::ScreenSize(), Vector2(320, 480));
    // A click at the window's bottom right corner lands at the new size's corner.
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 320, 480));
    window.PollEvents();
    Touch::Update();
    ASSERT_NE(Touch::GetFinger(0), nullptr);
    EXPECT_EQ(Touch::GetFinger(0)->screenPosition, Vector2(320, 0));
}

TEST_F(WindowEvents, FullScreenCoversTheDisplayAndComesBack) {
    SDL_Window* sdl = SDL_GL_GetCurrentWindow();
    SDL_Rect bounds;
    ASSERT_EQ(SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(sdl), &bounds), 0);
    // With equal sizes, full screen could not be told from the window by its width and height.
    if (bounds.w == 200 && bounds.h == 400) GTEST_SKIP() << "the display is the window's size";
    window.ToggleFullscreen();
    // The sizes are read after a poll, since that is where the window takes over a changed size.
    window.PollEvents();
    EXPECT_TRUE(window.fullscreen());
    EXPECT_EQ(window.width(), bounds.w);
    EXPECT_EQ(window.height(), bounds.h);
    EXPECT_EQ(Canvas::ScreenSize(), Vector2(static_cast<float>(bounds.w), static_cast<float>(bounds.h)));
    window.ToggleFullscreen();
    window.PollEvents();
    EXPECT_FALSE(window.fullscreen());
    EXPECT_EQ(window.width(), 200);
    EXPECT_EQ(Touch::ScreenSize(), Vector2(200, 400));
}

struct AttentionCounter {
    int lost = 0, gained = 0;
    void Lost() { ++lost; }
    void Gained() { ++gained; }
};

// Several SDL events can report the same departure or return, and just the first of each may be
// announced. Losing focus and then being minimised counts as one loss, and the restore that
// follows as one gain, so the later focus gain adds nothing. The numbers in the table are running
// totals, not the change in each step.
TEST_F(WindowEvents, LosingThePlayerIsAnnouncedOnceUntilTheyComeBack) {
    AttentionCounter counter;
    AppEvents::OnFocusLost.Subscribe(&counter, &AttentionCounter::Lost);
    AppEvents::OnFocusGained.Subscribe(&counter, &AttentionCounter::Gained);
    auto windowEvent = [](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    };
    struct Step {
        SDL_Event event;
        int lost, gained;
    } steps[] = {
        {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), 1, 0},
        {windowEvent(SDL_WINDOWEVENT_MINIMIZED), 1, 0},  // still away: no second pause
        {windowEvent(SDL_WINDOWEVENT_RESTORED), 1, 1},
        {windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), 1, 1},
        {windowEvent(SDL_WINDOWEVENT_MINIMIZED), 2, 1},
        {windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), 2, 2},
        {SDL_Event{.type = SDL_APP_WILLENTERBACKGROUND}, 3, 2},
        {SDL_Event{.type = SDL_APP_DIDENTERBACKGROUND}, 3, 2},
        {SDL_Event{.type = SDL_APP_DIDENTERFOREGROUND}, 3, 3},
    };
    int i = 0;
    for (const Step& step : steps) {
        // One event for each poll, so that the totals can be tied to the step that caused them.
        Push(step.event);
        window.PollEvents();
        EXPECT_EQ(counter.lost, step.lost) << "after step " << i;
        EXPECT_EQ(counter.gained, step.gained) << "after step " << i;
        ++i;
    }
    // The counter is a local object while the events are static, so its handlers must be removed
    // before it goes out of scope. The loop uses EXPECT rather than ASSERT, so a wrong total still
    // reaches this point.
    AppEvents::OnFocusLost.Unsubscribe(&counter, &AttentionCounter::Lost);
    AppEvents::OnFocusGained.Unsubscribe(&counter, &AttentionCounter::Gained);
}

// Needs no open window, because DisplayAvailable is static and the answer follows the driver named
// in the environment. The variable is removed afterwards since it belongs to the whole process.
TEST(WindowDisplay, OffscreenAndDummyDriversAreNoDisplay) {
    for (const char* driver : {"offscreen", "dummy"}) {
        ::setenv("SDL_VIDEODRIVER", driver, 1);
        EXPECT_FALSE(Window::DisplayAvailable()) << driver;
    }
    ::unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
