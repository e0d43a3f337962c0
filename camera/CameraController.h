#pragma once
// Sits on the camera rig's object and, on its first frame, brings the rig's framing from its
// authored values to the CameraSetting over one second (once per scene start).
#include "camera/CameraSetting.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Registry.h"

namespace platform {
class MultiTargetCamera;
}

class CameraController : public platform::Component {
public:
    static constexpr float kTransitionSeconds = 1.0f;

    platform::Ref<Mirel::SOCodes::CameraSetting> cameraSetting;  // authored ({"asset": "CameraSetting"})

    // Takes the rig on its own object.
    void Awake() override;
    // Starts the one-second transition to cameraSetting; fails without a rig or a setting.
    void Start() override;

    static void Reflect(platform::TypeBuilder<CameraController>& t);

private:
    platform::Ref<platform::MultiTargetCamera> multiTarget;
};
