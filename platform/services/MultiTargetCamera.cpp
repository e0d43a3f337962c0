/*
 * Moves an object so that its targets stay framed, and lays a shake on top. FixedUpdate calls
 * Step, which asks FramingPosition for a goal and eases smoothed_ toward it; while a shake runs,
 * LateUpdate advances its clock. Both end in Place, which writes smoothed_ plus ShakeOffset to the
 * transform. Keeping the two apart lets Step spot an outside move by comparing the transform with
 * that sum.
 */
#include "platform/services/MultiTargetCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace platform {

// The strings are the keys templates use, such as "Pitch" and "targets", so changing one breaks
// data that names it.
void MultiTargetCamera::Reflect(TypeBuilder<MultiTargetCamera>& t) {
    t.Field("Pitch", &MultiTargetCamera::pitch_)
        .Field("Yaw", &MultiTargetCamera::yaw_)
        .Field("Roll", &MultiTargetCamera::roll_)
        .Field("PaddingLeft", &MultiTargetCamera::paddingLeft_)
        .Field("PaddingRight", &MultiTargetCamera::paddingRight_)
        .Field("PaddingUp", &MultiTargetCamera::paddingUp_)
        .Field("PaddingDown", &MultiTargetCamera::paddingDown_)
        .Field("MoveSmoothTime", &MultiTargetCamera::moveSmoothTime_)
        .Field("targets", &MultiTargetCamera::targets)
        .Field("fieldOfView", &MultiTargetCamera::fieldOfView)
        .Field("aspect", &MultiTargetCamera::aspect)
        .Method("SetPitch", &MultiTargetCamera::SetPitch)
        .Method("SetYaw", &MultiTargetCamera::SetYaw)
        .Method("SetRoll", &MultiTargetCamera::SetRoll)
        .Method("SetPaddingLeft", &MultiTargetCamera::SetPaddingLeft)
        .Method("SetPaddingRight", &MultiTargetCamera::SetPaddingRight)
        .Method("SetPaddingUp", &MultiTargetCamera::SetPaddingUp)
        .Method("SetPaddingDown", &MultiTargetCamera::SetPaddingDown)
        .Method("SetMoveSmoothTime", &MultiTargetCamera::SetMoveSmoothTime);
}

Quaternion MultiTargetCamera::ViewRotation() const { return Quaternion::Euler(pitch_, yaw_, roll_); }

float MultiTargetCamera::EffectiveFieldOfView() const {
    const Camera* cam = GetComponent<Camera>();
    return cam ? cam->fieldOfView : fieldOfView;
}

float MultiTargetCamera::EffectiveAspect() const {
    const Camera* cam = GetComponent<Camera>();
    return cam ? cam->aspect() : aspect;
}

bool MultiTargetCamera::FramingPosition(Vector3& out) const {
    const Quaternion view = ViewRotation();
    const Quaternion toView = Quaternion::Inverse(view);
    Vector3 lo, hi;
    bool any = false;
    for (const Ref<Transform>& ref : targets) {
        const Transform* t = ref.get();
        if (!t || !t->gameObject().activeInHierarchy()) continue;
        // Undoing the view rotation lines the axes up with the camera, so a plain min/max box
        // measures the extent; the origin is still the world's.
        Vector3 p = toView * t->position();  // x across the view, y up it, z along it
        lo = any ? Vector3::Min(lo, p) : p;
        hi = any ? Vector3::Max(hi, p) : p;
        any = true;
    }
    if (!any) return false;
    lo.x -= paddingLeft_;
    hi.x += paddingRight_;
    lo.y -= paddingDown_;
    hi.y += paddingUp_;

    // The clamp keeps the tangent positive and finite, and the floors below stop a zero aspect or
    // negative paddings from spoiling the distance.
    const float tanHalf = std::tan(Mathf::Clamp(EffectiveFieldOfView(), 1.0f, 179.0f) * Mathf::Deg2Rad * 0.5f);
    const float aspectNow = std::max(EffectiveAspect(), 1e-3f);
    const float halfHeight = std::max(0.0f, (hi.y - lo.y) * 0.5f);
    const float halfWidth = std::max(0.0f, (hi.x - lo.x) * 0.5f);
    // The larger distance satisfies both height and width. At 60 degrees and aspect 0.5625, half
    // extents of 1 up and 2 across need 1.73 and 6.16, so the eye stands 6.16 before the nearest
    // target.
    const float distance = std::max(halfHeight / tanHalf, halfWidth / (tanHalf * aspectNow));
    // Framing the nearest depth: everything deeper sits where the view is wider still.
    Vector3 eye{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, lo.z - distance};
    out = view * eye;
    return true;
}

void MultiTargetCamera::Step(float deltaTime) {
    Transform& t = transform();
    // A move made by someone else since the rig last placed itself is taken over, from rest.
    // (A tolerance, because a parent's matrix may round the placed position a little.)
    if (!placed_ || (t.position() - (smoothed_ + ShakeOffset())).sqrMagnitude() > 1e-8f) {
        // Before the first placement the transform carries no shake, so it is taken as it stands;
        // later the offset comes off, or it would be baked into smoothed_.
        smoothed_ = t.position() - (placed_ ? ShakeOffset() : Vector3{});
        velocity_ = {};
        placed_ = true;
    }
    t.setRotation(ViewRotation());
    Vector3 goal;
    // Without live targets, or with no time passed, smoothed_ holds still, but the rotation and
    // shake are still applied.
    if (FramingPosition(goal) && deltaTime > 0)
        smoothed_ = Vector3::SmoothDamp(smoothed_, goal, velocity_, moveSmoothTime_, deltaTime);
    Place();
}

void MultiTargetCamera::FixedUpdate() { Step(Time::deltaTime()); }

void MultiTargetCamera::LateUpdate() {
    if (!shaking_) return;
    shakeElapsed_ += Time::deltaTime();
    if (shakeElapsed_ >= shake_.duration) shaking_ = false;
    Place();
}

// Does nothing until Step has filled smoothed_, so an early shake can't throw the object to an
// unset position.
void MultiTargetCamera::Place() {
    if (placed_) transform().setPosition(smoothed_ + ShakeOffset());
}

void MultiTargetCamera::OnEnable() {
    CameraShake::OnShake.Subscribe(this, &MultiTargetCamera::Shake);
    CameraShake::OnStop.Subscribe(this, &MultiTargetCamera::StopShake);
}

void MultiTargetCamera::OnDisable() {
    CameraShake::OnShake.Unsubscribe(this, &MultiTargetCamera::Shake);
    CameraShake::OnStop.Unsubscribe(this, &MultiTargetCamera::StopShake);
    StopShake();
}

// A new request replaces the running shake and restarts its clock. Requiring a positive duration
// also protects the division in ShakeOffset.
void MultiTargetCamera::Shake(const ShakeRequest& request) {
    shake_ = request;
    shakeElapsed_ = 0;
    shaking_ = request.amplitude > 0 && request.duration > 0;
}

void MultiTargetCamera::StopShake() {
    if (!shaking_) return;
    shaking_ = false;
    // Takes the offset off at once; otherwise the next Step would mistake the shaken position for
    // an outside move.
    Place();
}

Vector3 MultiTargetCamera::ShakeOffset() const {
    if (!shaking_) return {};
    // Two sines at unrelated rates across and up the view, fading out: no random draws, so a
    // shake never changes what the game's random numbers are.
    float fade = 1.0f - Mathf::Clamp01(shakeElapsed_ / shake_.duration);
    float phase = 2.0f * Mathf::PI * shake_.frequency * shakeElapsed_;
    Vector3 local{std::sin(phase), std::sin(phase * 1.37f + 1.3f), 0};
    return ViewRotation() * (local * (shake_.amplitude * fade));
}

}  // namespace platform
