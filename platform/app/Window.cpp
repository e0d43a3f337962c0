#include "platform/app/Window.h"

#define SDL_MAIN_HANDLED
#include "platform/app/SdlLibrary.h"
#include <GLES3/gl3.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "platform/app/AppEvents.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/touch/Touch.h"
#include "platform/ui/Canvas.h"

namespace platform {

namespace {

bool IsRealDriver(const char* driver) {
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

double Now() { return static_cast<double>(BT_SDL(SDL_GetPerformanceCounter)()) / static_cast<double>(BT_SDL(SDL_GetPerformanceFrequency)()); }

void SetContextAttributes() {
    BT_SDL(SDL_GL_SetAttribute)(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    BT_SDL(SDL_GL_SetAttribute)(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    BT_SDL(SDL_GL_SetAttribute)(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    BT_SDL(SDL_GL_SetAttribute)(SDL_GL_RED_SIZE, 8);
    BT_SDL(SDL_GL_SetAttribute)(SDL_GL_GREEN_SIZE, 8);
    BT_SDL(SDL_GL_SetAttribute)(SDL_GL_BLUE_SIZE, 8);
    BT_SDL(SDL_GL_SetAttribute)(SDL_GL_ALPHA_SIZE, 8);  // the renderer gathers blob shadows in alpha
    BT_SDL(SDL_GL_SetAttribute)(SDL_GL_DEPTH_SIZE, 24);
    BT_SDL(SDL_GL_SetAttribute)(SDL_GL_DOUBLEBUFFER, 1);
    // No multisampling: under a software GL it cost half of every frame (and the off-screen
    // pictures showed no smoother edges for it). The UI draws its own smooth edges; the renderer
    // can smooth the 3D frame in one pass where that is affordable (RendererOptions).
    BT_SDL(SDL_GL_SetAttribute)(SDL_GL_MULTISAMPLEBUFFERS, 0);
    BT_SDL(SDL_GL_SetAttribute)(SDL_GL_MULTISAMPLESAMPLES, 0);
}

}  // namespace

Window::~Window() { Close(); }

bool Window::DisplayAvailable() {
    if (const char* forced = std::getenv("SDL_VIDEODRIVER"); forced && !IsRealDriver(forced)) return false;
    if (std::string why; !sdl::Open(&why)) {
        Log::Warning("No window: " + why);
        return false;
    }
    if (BT_SDL(SDL_WasInit)(SDL_INIT_VIDEO)) return IsRealDriver(BT_SDL(SDL_GetCurrentVideoDriver)());
    // With no display SDL falls back to its offscreen driver, so ask which driver it picked.
    if (BT_SDL(SDL_InitSubSystem)(SDL_INIT_VIDEO) != 0) return false;
    bool real = IsRealDriver(BT_SDL(SDL_GetCurrentVideoDriver)());
    BT_SDL(SDL_QuitSubSystem)(SDL_INIT_VIDEO);
    return real;
}

bool Window::Open(int width, int height, bool offscreen, const std::string& title) {
    Close();
    if (std::string why; !sdl::Open(&why)) {
        Log::Error("No video: " + why);
        return false;
    }
    if (offscreen)
        BT_SDL(SDL_SetHintWithPriority)(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    else
        BT_SDL(SDL_ResetHint)(SDL_HINT_VIDEODRIVER);  // back to SDL_VIDEODRIVER or SDL's own choice
    // Touches come as touch events; don't let SDL echo them as mouse clicks (finger 0 twice).
    BT_SDL(SDL_SetHint)(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    BT_SDL(SDL_SetHint)(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (BT_SDL(SDL_InitSubSystem)(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("No video: ") + BT_SDL(SDL_GetError)());
        return false;
    }
    offscreen_ = !IsRealDriver(BT_SDL(SDL_GetCurrentVideoDriver)());
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
#ifdef __EMSCRIPTEN__
    // The page's style sizes the canvas (a portrait column filling the window); SDL follows it
    // and draws at the screen's device pixels.
    flags |= SDL_WINDOW_ALLOW_HIGHDPI;
#endif
    if (offscreen_) flags |= SDL_WINDOW_HIDDEN;
    SetContextAttributes();
    window_ = BT_SDL(SDL_CreateWindow)(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (window_) context_ = BT_SDL(SDL_GL_CreateContext)(window_);
    if (!context_ && window_) {
        BT_SDL(SDL_DestroyWindow)(window_);
        window_ = nullptr;
    }
    if (!context_) {
        Log::Error(std::string("No GL ES 3.0 context: ") + BT_SDL(SDL_GetError)());
        BT_SDL(SDL_QuitSubSystem)(SDL_INIT_VIDEO);
        return false;
    }
    BT_SDL(SDL_GL_MakeCurrent)(window_, context_);
    // Without vsync nothing paces the driver: Swap then waits for the frame before (below).
#ifdef __EMSCRIPTEN__
    // A browser paces the page's frames itself (requestAnimationFrame, set up by the frame loop
    // after this), and WebGL allows no waiting on a fence.
    vsync_ = true;
#else
    vsync_ = !offscreen_ && BT_SDL(SDL_GL_SetSwapInterval)(1) == 0;
    if (offscreen_) BT_SDL(SDL_GL_SetSwapInterval)(0);
#endif
    closeRequested_ = false;
    fullscreen_ = false;
    fingers_.clear();
    hasAttention_ = true;
    nextFrameAt_ = 0;
    Resized();
    return true;
}

void Window::Close() {
    if (!window_) return;
    if (frameFence_) glDeleteSync(static_cast<GLsync>(frameFence_));
    frameFence_ = nullptr;
    BT_SDL(SDL_GL_DeleteContext)(context_);
    BT_SDL(SDL_DestroyWindow)(window_);
    context_ = nullptr;
    window_ = nullptr;
    BT_SDL(SDL_QuitSubSystem)(SDL_INIT_VIDEO);
}

void Window::Resized() {
    BT_SDL(SDL_GL_GetDrawableSize)(window_, &width_, &height_);
    Touch::SetScreenSize(width_, height_);
    Canvas::SetScreenSize(width_, height_);
    Camera::SetScreenSize(width_, height_);
}

bool Window::PollEvents() {
    SDL_Event e;
    while (BT_SDL(SDL_PollEvent)(&e)) HandleEvent(e);
    // Without a window manager a full-screen switch may resize the window without telling us:
    // follow the drawable size itself, so the picture fills the window and clicks land right.
    int w = 0, h = 0;
    if (window_) BT_SDL(SDL_GL_GetDrawableSize)(window_, &w, &h);
    if (window_ && (w != width_ || h != height_)) Resized();
    return !closeRequested_;
}

void Window::Attention(bool has) {
    if (has == hasAttention_) return;
    hasAttention_ = has;
    if (has) AppEvents::OnFocusGained.Raise();
    else AppEvents::OnFocusLost.Raise();
}

int Window::FingerIndex(long long sdlFingerId, bool create) {
    if (auto it = fingers_.find(sdlFingerId); it != fingers_.end()) return it->second;
    if (!create) return -1;
    int index = 1;  // 0 is the mouse
    for (bool taken = true; taken; ++index) {
        taken = false;
        for (const auto& [id, i] : fingers_) taken = taken || i == index;
        if (!taken) break;
    }
    fingers_[sdlFingerId] = index;
    return index;
}

void Window::HandleEvent(const SDL_Event& e) {
    // SDL's window coordinates have y down; the touch library's y goes up.
    int windowW = 1, windowH = 1;
    BT_SDL(SDL_GetWindowSize)(window_, &windowW, &windowH);
    auto mouse = [&](int x, int y) {
        return Vector2(static_cast<float>(x) * width_ / windowW, static_cast<float>(windowH - y) * height_ / windowH);
    };
    auto touch = [&](float nx, float ny) { return Vector2(nx * width_, (1.0f - ny) * height_); };
    switch (e.type) {
        case SDL_QUIT: closeRequested_ = true; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED: Resized(); break;
                case SDL_WINDOWEVENT_CLOSE: closeRequested_ = true; break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN: Attention(false); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED: Attention(true); break;
                default: break;
            }
            break;
        // A phone sends the app to the background (a call, the home button).
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND: Attention(false); break;
        case SDL_APP_DIDENTERFOREGROUND: Attention(true); break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                Touch::Press(0, mouse(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if ((e.motion.state & SDL_BUTTON_LMASK) && e.motion.which != SDL_TOUCH_MOUSEID)
                Touch::Move(0, mouse(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                Touch::Move(0, mouse(e.button.x, e.button.y));
                Touch::Release(0);
            }
            break;
        case SDL_FINGERDOWN: Touch::Press(FingerIndex(e.tfinger.fingerId, true), touch(e.tfinger.x, e.tfinger.y)); break;
        case SDL_FINGERMOTION:
            if (int i = FingerIndex(e.tfinger.fingerId, false); i > 0) Touch::Move(i, touch(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (int i = FingerIndex(e.tfinger.fingerId, false); i > 0) {
                Touch::Move(i, touch(e.tfinger.x, e.tfinger.y));
                Touch::Release(i);
                fingers_.erase(e.tfinger.fingerId);
            }
            break;
        case SDL_KEYDOWN:
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_ESCAPE && onEscape_) onEscape_();
            if (e.key.keysym.sym == SDLK_F11) ToggleFullscreen();
            break;
        default: break;
    }
}

void Window::ToggleFullscreen() {
    if (!window_) return;
    // A borderless window over the whole display rather than SDL's desktop full screen: that one
    // needs a window manager to resize the window, and without one (a kiosk, a bare X server)
    // the window kept its size while the game drew for the display, so a corner of the picture
    // showed and clicks landed off. Moving and sizing the window ourselves works either way.
    if (!fullscreen_) {
        SDL_Rect bounds;
        if (BT_SDL(SDL_GetDisplayBounds)(BT_SDL(SDL_GetWindowDisplayIndex)(window_), &bounds) != 0) return;
        BT_SDL(SDL_GetWindowPosition)(window_, &windowed_.x, &windowed_.y);
        BT_SDL(SDL_GetWindowSize)(window_, &windowed_.w, &windowed_.h);
        BT_SDL(SDL_SetWindowBordered)(window_, SDL_FALSE);
        BT_SDL(SDL_SetWindowPosition)(window_, bounds.x, bounds.y);
        BT_SDL(SDL_SetWindowSize)(window_, bounds.w, bounds.h);
        BT_SDL(SDL_RaiseWindow)(window_);
    } else {
        BT_SDL(SDL_SetWindowBordered)(window_, SDL_TRUE);
        BT_SDL(SDL_SetWindowSize)(window_, windowed_.w, windowed_.h);
        BT_SDL(SDL_SetWindowPosition)(window_, windowed_.x, windowed_.y);
    }
    fullscreen_ = !fullscreen_;
    Resized();
}

void Window::Swap() {
    if (!window_) return;
    if (vsync_) {
        BT_SDL(SDL_GL_SwapWindow)(window_);
        return;
    }
    // With no vsync (offscreen, or a driver that refuses it) the game could queue frames faster
    // than the GL draws them, and the software driver keeps every queued frame's memory: let at
    // most one frame be in flight by waiting for the one before before handing over this one.
    if (frameFence_) {
        auto fence = static_cast<GLsync>(frameFence_);
        glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, 5'000'000'000ull);
        glDeleteSync(fence);
    }
    BT_SDL(SDL_GL_SwapWindow)(window_);
    frameFence_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

void Window::WaitForNextFrame() {
    // The game settles on 60 frames a second: that is what phone displays show (faster panels
    // gain little for this game), and every frame drawn beyond it costs battery and heat.
#ifndef __EMSCRIPTEN__  // the browser calls each frame at the display's rate; a page never sleeps
    int fps = Time::targetFrameRate();
    if (fps <= 0) return;
    double period = 1.0 / fps, now = Now();
    // Keep to a steady beat; after a long stall start afresh instead of racing to catch up.
    if (nextFrameAt_ == 0 || now - nextFrameAt_ > period) nextFrameAt_ = now;
    nextFrameAt_ += period;
    double wait = nextFrameAt_ - now;
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
#endif
}

}  // namespace platform
