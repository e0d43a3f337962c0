#pragma once
// The camera-shake hook: feedback effects ask for a shake here and camera rigs listen, so that
// neither knows the other. Requests are raised at once, on the main thread.
#include "platform/scene/HandlerList.h"

namespace platform {

struct ShakeRequest {
    float amplitude = 0.3f;   // world units of the strongest offset
    float duration = 0.3f;    // seconds; the offset fades out linearly over it
    float frequency = 25.0f;  // swings per second
};

class CameraShake {
public:
    // Every rig that wants to shake subscribes here (and unsubscribes when it goes inactive).
    static inline HandlerList<const ShakeRequest&> OnShake;
    // Asks every listening rig to stop shaking now.
    static inline HandlerList<> OnStop;

    static void Shake(const ShakeRequest& request) { OnShake.Raise(request); }
    static void Stop() { OnStop.Raise(); }
};

}  // namespace platform
