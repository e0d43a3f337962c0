#pragma once
// Game time as the frame loop advances it. One clock for the whole process, like the engine's.
namespace platform {

class Time {
public:
    // The most fixed steps one frame runs; past it the game slows down instead of spiralling.
    static constexpr int kMaxFixedStepsPerFrame = 8;

    static float deltaTime() { return s.deltaTime; }           // scaled; the fixed step inside FixedUpdate
    static float unscaledDeltaTime() { return s.unscaledDeltaTime; }
    static float fixedDeltaTime() { return s.fixedDeltaTime; }
    static float time() { return static_cast<float>(s.time); }  // scaled seconds since start
    static double timeAsDouble() { return s.time; }               // the same, unrounded (traces, scripts)
    static float unscaledTime() { return static_cast<float>(s.unscaledTime); }
    static float timeScale() { return s.timeScale; }
    static void setTimeScale(float scale) { s.timeScale = scale < 0 ? 0 : scale; }
    static long frameCount() { return s.frameCount; }
    // Paused, game time stands still whatever the time scale (deltaTime 0 from the next frame);
    // unscaled time goes on. Apart from the time scale, so a slow motion survives a pause.
    static bool paused() { return s.paused; }
    static void setPaused(bool paused) { s.paused = paused; }
    static bool inFixedStep() { return s.inFixedStep; }

    // The frame rate the game asks for; the window paces to it, headless runs ignore it.
    static int targetFrameRate() { return s.targetFrameRate; }
    static void setTargetFrameRate(int fps) { s.targetFrameRate = fps; }

    // Frame loop only.
    static void BeginFrame(double unscaledDelta);
    static void BeginFixedStep();
    static void EndFixedStep();
    static void Reset();  // back to the start-of-process state (tests)

private:
    struct State {
        float deltaTime = 0, unscaledDeltaTime = 0, fixedDeltaTime = 0.02f;
        double time = 0, unscaledTime = 0;  // summed in double so long runs keep exact frame times
        float timeScale = 1;
        bool paused = false;
        double frameDelta = 0;
        long frameCount = 0;
        bool inFixedStep = false;
        int targetFrameRate = -1;
    };
    static State s;
};

}  // namespace platform
