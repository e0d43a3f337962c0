/*
 * Update averages the movement of the dragging fingers and gives it to Step, which adds it to a
 * remaining distance and pays out part of that as the frame's move. Remainder and drag flag carry
 * over, so Step also runs with no finger down.
 */
#include "platform/touch/DragTranslate.h"

#include <cmath>

#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/scene/Transform.h"
#include "platform/touch/Touch.h"

namespace platform {

Vector3 DragTranslate::Step(Vector2 scaledFingerDelta, bool dragging, float deltaTime) {
    if (dragging) {
        Vector2 d = scaledFingerDelta * (Sensitivity / kScaledPixelsPerUnit);
        remaining_ += Vector3(d.x, d.y, 0);
    } else if (wasDragging_) {
        // Reached only in the first frame after a drag, so the cut happens once: with Inertia
        // 0.25, 4 units left become 1.
        remaining_ *= Mathf::Clamp01(Inertia);
    }
    wasDragging_ = dragging;

    float catchUp = Damping < 0 ? 1.0f : 1.0f - std::exp(-Damping * deltaTime);
    Vector3 move = remaining_ * catchUp;
    remaining_ -= move;
    return move;
}

void DragTranslate::Update() {
    Vector2 delta;
    int count = 0;
    for (const Finger& f : Touch::Fingers())
        if (f.set && !f.startedOverGui) {
            delta += f.ScaledDelta();
            ++count;
        }
    // Several fingers drag by their average movement.
    if (count > 1) delta = delta / static_cast<float>(count);
    Vector3 move = Step(delta, count > 0, Time::deltaTime());
    if (move != Vector3::zero()) transform().Translate(move, Space::World);
}

void DragTranslate::Reflect(TypeBuilder<DragTranslate>& t) {
    t.Field("Sensitivity", &DragTranslate::Sensitivity)
        .Field("Damping", &DragTranslate::Damping)
        .Field("Inertia", &DragTranslate::Inertia);
}

}  // namespace platform
