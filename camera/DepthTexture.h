#pragma once
// Makes the camera on its own object render a depth texture as well, for materials that sample it.
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Registry.h"

namespace platform {
class Camera;
}

class DepthTexture : public platform::Component {
public:
    // First frame: takes its object's camera and switches on its depth texture; fails without one.
    void Start() override;

    static void Reflect(platform::TypeBuilder<DepthTexture>& t);

private:
    platform::Ref<platform::Camera> cam;
};
