#pragma once
// Makes a UI element breathe (the menu's tap hint): its local scale swings by up to `amplitude`
// around the authored scale, once every `period` seconds of game time.
#include "platform/core/Vector.h"
#include "platform/scene/Component.h"
#include "platform/scene/Registry.h"

namespace Code::UIUtils {

class PulseScale : public platform::Component {
public:
    float amplitude = 0.06f;  // fraction of the authored scale
    float period = 1.2f;      // seconds per swing out and back

    static void Reflect(platform::TypeBuilder<PulseScale>& t);

protected:
    // Keeps the authored scale as the centre of the swing.
    void Awake() override;
    // Sets the scale for the time the element has been shown.
    void Update() override;

private:
    platform::Vector3 authoredScale_;
    float elapsed_ = 0;
};

}  // namespace Code::UIUtils
