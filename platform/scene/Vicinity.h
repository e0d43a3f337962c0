#pragma once
// Where play is. Things farther than the reach from the centre can be neither seen nor touched
// soon, so what moves them by time alone may skip moving them and put them where they belong
// once they come near (the movers and rotators of the levels do). The game sets it every frame;
// until it does, or while it is switched off, nothing is far.
#include "platform/core/Vector.h"

namespace platform {

class Vicinity {
public:
    static void Set(Vector3 center, float reach);
    // Nothing is far until the next Set.
    static void Clear();
    // Off: nothing is far whatever is set (to compare a run with everything awake).
    static void SetEnabled(bool on);
    static bool enabled();

    static bool IsFar(Vector3 p) {
        if (!s.set || !s.on) return false;
        Vector3 d = p - s.center;
        return d.sqrMagnitude() > s.reach * s.reach;
    }

private:
    struct State {
        Vector3 center{};
        float reach = 0;
        bool set = false;
        bool on = true;
    };
    static State s;
};

}  // namespace platform
