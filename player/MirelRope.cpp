#include "player/MirelRope.h"

#include <cmath>

#include "platform/core/Mathf.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace Code {

using platform::Quaternion;
using platform::Vector3;

namespace {

// The rotation that turns the world up axis onto `direction` by the shortest way.
Quaternion UpTo(Vector3 direction) {
    const Vector3 to = direction.normalized();
    if (to == Vector3::zero()) return Quaternion::identity();
    const float cosine = platform::Mathf::Clamp(Vector3::Dot(Vector3::up(), to), -1.0f, 1.0f);
    Vector3 axis = Vector3::Cross(Vector3::up(), to);
    if (axis.magnitude() < 1e-6f) {
        if (cosine > 0) return Quaternion::identity();
        axis = Vector3::right();  // straight down: half a turn about any horizontal axis
    }
    return Quaternion::AngleAxis(std::acos(cosine) * platform::Mathf::Rad2Deg, axis.normalized());
}

}  // namespace

void MirelRope::Awake() {
    if (handle1) handle1->SetParent(nullptr, true);
    if (handle2) handle2->SetParent(nullptr, true);
}

void MirelRope::LateUpdate() {
    platform::Transform& self = transform();
    // The hand end first: a new rope's hand end has just snapped to the world origin (its
    // "local zero" once detached), and a rope drawn from there would reach back to the level's start.
    if (handle1Target) handle1->setPosition(handle1Target->position());
    if (handle2) {
        self.setPosition(handle1->position());
        const Vector3 towardRope = self.position() - handle2->position();
        self.setRotation(UpTo(towardRope));
        Vector3 scale = self.localScale();
        scale.y = Vector3::Distance(self.position(), handle2->position());
        self.setLocalScale(scale);
    }
}

void MirelRope::OnDestroy() {
    for (platform::Transform* handle : {handle1.get(), handle2.get()})
        if (handle && !handle->gameObject().isDestroying() && !handle->IsChildOf(&transform()))
            handle->gameObject().scene().Destroy(handle->gameObject());
}

void MirelRope::Reflect(platform::TypeBuilder<MirelRope>& t) {
    t.Field("handle1", &MirelRope::handle1, platform::kRequired).Field("handle2", &MirelRope::handle2, platform::kRequired).Field("handle1Target", &MirelRope::handle1Target);
}

}  // namespace Code
