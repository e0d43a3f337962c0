#pragma once
// The game's window: SDL2 with a GL ES 3.0 context (portrait 540x960 by default, resizable,
// vsync), the window's input fed to the touch library, and frame pacing.
//
// Input: the left mouse button is finger 0, real touches are fingers 1..n (screen pixels, origin
// bottom left, y up). Escape calls the escape handler (the tuning panel); F11 toggles full screen.
// Losing focus, being minimised or hidden, or the app going to the background raises
// AppEvents::OnFocusLost once; getting focus back or being restored raises OnFocusGained.
// Opening and every size change set the screen size of Touch, Canvas and Camera.
//
// Offscreen (SDL_VIDEODRIVER=offscreen, through EGL) renders without a display: screenshots,
// tests and CI. Desktop-only calls of the game live here and in the rest of platform/app.
#include <functional>
#include <map>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace platform {

class Window {
public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Whether SDL can open a window on a real display here (not the offscreen or dummy driver).
    static bool DisplayAvailable();

    // Opens the window and makes its GL ES 3.0 context current; false (logged) on failure.
    bool Open(int width = kDefaultWidth, int height = kDefaultHeight, bool offscreen = false,
              const std::string& title = "Balloon Toss");
    void Close();
    bool isOpen() const { return window_ != nullptr; }
    bool offscreen() const { return offscreen_; }

    // Handles the pending window events (input goes to the touch library); false once the
    // window has been asked to close.
    bool PollEvents();
    // Handles one event as if SDL had sent it (tests).
    void Handle(const SDL_Event& e) { HandleEvent(e); }
    // Shows the frame just drawn.
    void Swap();
    // Sleeps until the next frame is due at Time::targetFrameRate() (no wait when it is 0 or less).
    void WaitForNextFrame();

    // Called on Escape (the tuning panel toggle).
    void SetEscapeHandler(std::function<void()> handler) { onEscape_ = std::move(handler); }
    // Covers the whole display with a borderless window, or puts the window back.
    void ToggleFullscreen();
    bool fullscreen() const { return fullscreen_; }

    // The drawable size in pixels.
    int width() const { return width_; }
    int height() const { return height_; }

private:
    void HandleEvent(const SDL_Event& e);
    void Attention(bool has);
    void Resized();
    int FingerIndex(long long sdlFingerId, bool create);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool offscreen_ = false;
    bool closeRequested_ = false;
    bool hasAttention_ = true;
    bool fullscreen_ = false;
    bool vsync_ = false;
    void* frameFence_ = nullptr;  // GLsync of the last frame handed over without vsync
    struct {
        int x = 0, y = 0, w = 0, h = 0;
    } windowed_;  // where the window was before full screen
    int width_ = 0, height_ = 0;
    std::function<void()> onEscape_;
    std::map<long long, int> fingers_;  // SDL finger id -> touch index (1..n)
    double nextFrameAt_ = 0;            // seconds on SDL's performance clock
};

}  // namespace platform
