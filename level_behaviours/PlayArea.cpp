#include "level_behaviours/PlayArea.h"

#include <cmath>

#include "platform/core/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/scene/Transform.h"
#include "platform/scene/Vicinity.h"

namespace Code::Utils {

void PlayArea::LateUpdate() {
    const platform::Camera* camera = platform::Camera::main();
    if (!camera) {
        platform::Vicinity::Clear();
        return;
    }
    const platform::Vector3 at = transform().position();
    // How far the far plane's corners are from the eye.
    const float up = std::tan(camera->fieldOfView * 0.5f * platform::Mathf::Deg2Rad);
    const float side = up * camera->aspect();
    const float sight = camera->farClipPlane * std::sqrt(1 + up * up + side * side);
    platform::Vicinity::Set(at, sight + platform::Vector3::Distance(camera->transform().position(), at));
}

void PlayArea::OnDisable() { platform::Vicinity::Clear(); }

void PlayArea::Reflect(platform::TypeBuilder<PlayArea>&) {}

}  // namespace Code::Utils
