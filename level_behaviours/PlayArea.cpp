/*
 * Hands platform::Vicinity the camera's view, the character's position and a motion allowance each
 * frame. The allowance compares the camera's pose with the one kept from the last frame, so seen_
 * is cleared whenever play is.
 */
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
        seen_ = false;
        platform::Vicinity::Clear();
        return;
    }
    const platform::Vector3 at = transform().position();
    const platform::Transform& eye = camera->transform();
    platform::Vicinity::View view;
    view.eye = eye.position();
    view.rotation = eye.rotation();
    // Half the field of view, in radians: 60 degrees gives tan 30, about 0.577.
    view.tanUp = std::tan(camera->fieldOfView * 0.5f * platform::Mathf::Deg2Rad);
    view.tanSide = view.tanUp * camera->aspect();
    view.far = camera->farClipPlane;
    float move = kLeastMove, turn = kLeastTurn;
    // A camera that moved 0.5 units gets 1 + 2 * 0.5 = 2; with no earlier pose the least values
    // stand alone.
    if (seen_) {
        move += kPaceFactor * platform::Vector3::Distance(view.eye, eye_);
        turn += kPaceFactor * platform::Quaternion::Angle(rotation_, view.rotation) * platform::Mathf::Deg2Rad;
    }
    seen_ = true;
    eye_ = view.eye;
    rotation_ = view.rotation;
    platform::Vicinity::SetSettle(kSettle);
    platform::Vicinity::Set(at, platform::Vector3::Distance(view.eye, at), view, move, turn);
}

void PlayArea::OnDisable() {
    seen_ = false;
    platform::Vicinity::Clear();
    platform::Vicinity::SetSettle(0);
}

void PlayArea::Reflect(platform::TypeBuilder<PlayArea>&) {}

}  // namespace Code::Utils
