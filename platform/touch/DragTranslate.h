#pragma once
// Moves its object in the world XY plane with the fingers' drag: every 100 scaled pixels of
// finger movement (Finger::ScaledDelta) move it one world unit times Sensitivity. Fingers that came
// down over UI do not drag. Runs on game time (a paused game does not drag).
#include "platform/core/Vector.h"
#include "platform/scene/Component.h"
#include "platform/scene/Registry.h"

namespace platform {

class DragTranslate : public Component {
public:
    static constexpr float kScaledPixelsPerUnit = 100.0f;

    // How far the object moves for a given finger movement (multiplier).
    float Sensitivity = 1.0f;
    // How quickly the object catches up with the finger: each second the distance still to go
    // shrinks by the factor e^-Damping. Negative: at once.
    float Damping = -1.0f;
    // Share (0..1) of the distance still to go that carries on once every finger has lifted;
    // the rest is dropped. Has no effect with instant Damping (nothing is left to go).
    float Inertia = 0.0f;

    void Update() override;

    // One frame: takes the fingers' combined scaled delta and whether any finger drags, and
    // returns how far to move the object in this frame. Update feeds it from the touch library.
    Vector3 Step(Vector2 scaledFingerDelta, bool dragging, float deltaTime);
    // The distance the object still has to go to catch up with the finger.
    Vector3 remaining() const { return remaining_; }

    static void Reflect(TypeBuilder<DragTranslate>& t);

private:
    Vector3 remaining_;
    bool wasDragging_ = false;
};

}  // namespace platform
