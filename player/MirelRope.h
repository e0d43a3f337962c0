#pragma once
// Stretches the rope's geometry between its two handles after every frame. The rope object is
// drawn along its own up axis, one unit long at a y scale of 1; its handles are detached from it
// when it is created so that they can follow the hand and the ball.
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Transform.h"

namespace Code {

class MirelRope : public platform::Component {
public:
    platform::Ref<platform::Transform> handle1;        // near end, at the hand
    platform::Ref<platform::Transform> handle2;        // far end, at the ball
    platform::Ref<platform::Transform> handle1Target;  // the point handle1 follows (the hand)

    // Detaches both handles, keeping their world positions.
    void Awake() override;
    // Moves handle1 to its target, then stretches the rope from handle1 to handle2.
    void LateUpdate() override;
    // The handles are the rope's own parts: they go with it.
    void OnDestroy() override;

    // Ropes come from a pool: the handles and target as built.
    bool Recyclable() const override { return true; }

    static void Reflect(platform::TypeBuilder<MirelRope>& t);
};

}  // namespace Code
