#pragma once
// What the event system tells a UI control about a pointer (a finger, or a scripted press).
#include "platform/core/Vector.h"

namespace platform {

struct PointerEventData {
    int pointerId = 0;        // the finger's index; EventSystem::kScriptedPointer for scripted clicks
    Vector2 position;         // screen pixels now (origin bottom left)
    Vector2 pressPosition;    // screen pixels where the press began
    Vector2 delta;            // screen pixels moved since the previous event for this pointer
};

}  // namespace platform
