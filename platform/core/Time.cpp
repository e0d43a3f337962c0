/*
 * Advances the shared clock once a frame and swaps deltaTime while a fixed step runs.
 */
#include "platform/core/Time.h"

namespace platform {

Time::State Time::s;

void Time::BeginFrame(double unscaledDelta) {
    s.unscaledDeltaTime = static_cast<float>(unscaledDelta);
    // Kept apart from deltaTime, which fixed steps overwrite, so EndFixedStep can bring the
    // frame's value back.
    s.frameDelta = s.paused ? 0.0 : unscaledDelta * s.timeScale;
    s.deltaTime = static_cast<float>(s.frameDelta);
    s.time += s.frameDelta;
    s.unscaledTime += unscaledDelta;
    ++s.frameCount;
}

void Time::BeginFixedStep() {
    s.inFixedStep = true;
    s.deltaTime = s.fixedDeltaTime;
}

void Time::EndFixedStep() {
    s.inFixedStep = false;
    s.deltaTime = static_cast<float>(s.frameDelta);
}

void Time::Reset() { s = State{}; }

}  // namespace platform
