#pragma once
// Game time as the frame loop advances it. One clock for the whole process, like the engine's.
namespace platform {

class Time {
public:
    static float deltaTime() { return s.deltaTime; }           // scaled; the fixed step inside FixedUpdate
    static float unscaledDeltaTime() { return s.unscaledDeltaTime; }
    static float fixedDeltaTime() { return s.fixedDeltaTime; }
    static float time() { return s.time; }                     // scaled seconds since start
    static float unscaledTime() { return s.unscaledTime; }
    static float timeScale() { return s.timeScale; }
    static void setTimeScale(float scale) { s.timeScale = scale < 0 ? 0 : scale; }
    static long frameCount() { return s.frameCount; }
    static bool inFixedStep() { return s.inFixedStep; }

    // The frame rate the game asks for; the window paces to it, headless runs ignore it.
    static int targetFrameRate() { return s.targetFrameRate; }
    static void setTargetFrameRate(int fps) { s.targetFrameRate = fps; }

    // Frame loop only.
    static void BeginFrame(float unscaledDelta);
    static void BeginFixedStep();
    static void EndFixedStep();
    static void Reset();  // back to the start-of-process state (tests)

private:
    struct State {
        float deltaTime = 0, unscaledDeltaTime = 0, fixedDeltaTime = 0.02f, time = 0, unscaledTime = 0;
        float timeScale = 1, frameDelta = 0;
        long frameCount = 0;
        bool inFixedStep = false;
        int targetFrameRate = -1;
    };
    static State s;
};

}  // namespace platform
