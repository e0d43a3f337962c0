#pragma once
// Measures how taut the rope between its handles is, and removes the rope 0.25 s after the
// player's next throw.
#include "framework/DataBehaviour.h"
#include "platform/scene/Object.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Transform.h"

namespace platform {
class MeshRenderer;
}

namespace Code {

class Rope : public Mirel::DataBehaviour<> {
public:
    platform::Ref<platform::Transform> handle1;
    platform::Ref<platform::Transform> handle2;
    platform::Ref<platform::MeshRenderer> material;  // the rope's look, kept for authoring
    float tension = 0;  // 0.4 (long rope) .. 1.2 (short rope), rewritten every frame

    // tension = Remap(handle distance, 7, 1, 0.2, 1.5) clamped to 0.4..1.2.
    void CalculateTension();

    // Hears the player's next throw.
    void OnEnable() override;
    // Recomputes the tension while both handles exist.
    void Update() override;

    // Ropes come from a pool: handles, look and tension as built.
    bool Recyclable() const override { return true; }

    static void Reflect(platform::TypeBuilder<Rope>& t);

private:
    void OnThrow();
};

}  // namespace Code
