#pragma once
// Keeps an aim object pointed along the shared throw direction; its line stays switched off.
#include "framework/DataBehaviour.h"
#include "platform/scene/Object.h"
#include "platform/scene/Registry.h"

namespace platform {
class LineRenderer;
}

namespace Code {

class DirectionArrow : public Mirel::DataBehaviour<> {
public:
    // Takes the line renderer of its own object.
    void Awake() override;
    // Faces along Config.throwDirection and keeps the line off.
    void Update() override;

    static void Reflect(platform::TypeBuilder<DirectionArrow>& t);

private:
    platform::Ref<platform::LineRenderer> lineRenderer;
};

}  // namespace Code
