#pragma once
// The frame loop and the program around it: options, content, save folder, trace, input.
// Each frame, in this order:
//   1. input: scripted or window fingers are recorded, then the touch library raises its events
//   2. fixed steps due (0.02 s of scaled time each, at most 8 a frame): FixedUpdate, then the
//      physics step and its contact moments, then the fixed-step hooks
//   3. Start for components not yet started, then Update; main-thread tasks run
//   4. tweens and timer sequences advance
//   5. LateUpdate
//   6. render hooks (none headless)
//   7. end of frame: deferred destroys; a requested scene reload happens here
#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/CommandLine.h"
#include "platform/app/Script.h"
#include "platform/scene/Scene.h"

namespace platform {

class Registry;
class Window;
class Renderer;
class DeviceHaptics;

// What the game plugs into the program.
struct GameHooks {
    std::function<void(Registry&)> registerTypes;  // called once per process
    std::string mainScene = "scenes/Main";          // the single scene, reloaded per attempt
    // Game-specific content checks for --validate (each message names file and spot).
    std::function<std::vector<std::string>()> checkContent;
    // Called after the save folder is open and before the first scene load.
    std::function<void(const Options&)> beforeBoot;
    // Called at the start of every frame, before input (bots, attempt chaining).
    std::function<void()> beforeFrame;
    // True when the run has done what it was asked (used when no frame or time limit is given).
    std::function<bool()> finished;
    // Fields of the closing summary record (outcome, levelNo, balls).
    std::function<nlohmann::json()> summary;
    // What the run was asked to do and did not (attempts cut short); empty when it did it all.
    std::function<std::string()> shortfall;
};

class Application {
public:
    Application(Options options, GameHooks hooks);
    ~Application();

    // The whole program: returns the exit code (0 ran, 1 the run could not do all it was asked: a
    // file it was asked for not written, an attempt that did not end; 2 bad arguments, 3 bad
    // content).
    int Run();

    // Pieces for tests and tools.
    // Prepares the engine services and loads the main scene; false (message printed) on bad content.
    bool Start();
    void Frame(double unscaledDelta);
    void Stop();  // emits the summary
    // What this run was asked to do and did not, one line each (after Stop).
    std::vector<std::string> Shortfalls() const;
    // The WAV file of --audio-out, else the sound device for a window; false (message printed)
    // when the file can't be written.
    bool OpenSound();
    Scene& scene() { return *scene_; }
    const Options& options() const { return options_; }
    // Runs after FixedUpdate in every fixed step (physics plugs in here).
    void AddFixedStepHook(std::function<void()> hook) { fixedStepHooks_.push_back(std::move(hook)); }
    // Runs in the render step (the window's renderer plugs in here).
    void AddRenderHook(std::function<void()> hook) { renderHooks_.push_back(std::move(hook)); }
    // Presses the active button whose object has this name, as a finger would.
    static bool ClickButton(const std::string& objectName);

    // Checks every data file under the assets folder; returns one message per fault.
    std::vector<std::string> CheckContent();

    // Called on Escape in a window (the tuning panel toggle).
    void SetEscapeHandler(std::function<void()> handler) { onEscape_ = std::move(handler); }

private:
    // Opens the window (or an offscreen one for screenshots) and the renderer; false to run headless.
    bool OpenDisplay();
    void RenderFrame();
    void LoadMainScene();
    void Narrate(const nlohmann::json& record);
    bool ShouldStop() const;
    // One pass of the program's loop: a frame, or the summary and false once the run is over.
    bool LoopOnce();
    void BrowserFrame();  // the browser build's frame callback

    Options options_;
    GameHooks hooks_;
    std::unique_ptr<Scene> scene_;
    std::optional<Script> script_;
    std::vector<std::function<void()>> fixedStepHooks_;
    std::vector<std::function<void()>> renderHooks_;
    double fixedAccumulator_ = 0;
    std::chrono::steady_clock::time_point lastFrameAt_;
    bool started_ = false;
    bool quit_ = false;
    bool screenshotTaken_ = false;    // the screenshot moment came (written or not)
    std::string screenshotFailure_;   // why the picture was not written, when it was not
    std::function<void()> onEscape_;
    // The renderer goes before the window: it needs the window's GL context to clean up.
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<DeviceHaptics> haptics_;
};

}  // namespace platform
