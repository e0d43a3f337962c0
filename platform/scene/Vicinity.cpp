#include "platform/scene/Vicinity.h"

namespace platform {

Vicinity::State Vicinity::s;

void Vicinity::Set(Vector3 center, float reach) {
    s.center = center;
    s.reach = reach;
    s.set = true;
}

void Vicinity::Clear() { s.set = false; }

void Vicinity::SetEnabled(bool on) { s.on = on; }

bool Vicinity::enabled() { return s.on; }

}  // namespace platform
