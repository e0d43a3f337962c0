#pragma once
// The multi-target camera rig: keeps a set of targets in view. Every physics step it turns its
// object to (Pitch, Yaw, Roll), measures the targets' extent across and up the view, adds the
// paddings on each side, works out how far back the camera must stand for the field of view to
// hold that extent (height and, through the aspect, width), and smooth-damps its object toward
// that spot with MoveSmoothTime. The targets' nearest depth in the view is what gets framed, so
// targets further away are inside too. The field of view and aspect come from a Camera on the
// same object when there is one, else from fieldOfView and aspect here.
// Template use: {"type": "MultiTargetCamera", "Pitch": 35, "PaddingUp": 2, "MoveSmoothTime": 0.19,
//                "targets": [{"ref": "Target1"}, {"ref": "Target2"}]}
// It also shakes on CameraShake requests while it is active.
#include <vector>

#include "platform/core/Math.h"
#include "platform/effects/CameraShake.h"
#include "platform/scene/Component.h"
#include "platform/scene/Registry.h"

namespace platform {

class Transform;

class MultiTargetCamera : public Component {
public:
    std::vector<Ref<Transform>> targets;  // destroyed or inactive targets are left out
    float fieldOfView = 60.0f;            // vertical degrees, when no Camera is on the object
    float aspect = 9.0f / 16.0f;          // width over height, when no Camera is on the object

    // The eight framing values; the setters are what tweens drive.
    float Pitch() const { return pitch_; }
    void SetPitch(float degrees) { pitch_ = degrees; }
    float Yaw() const { return yaw_; }
    void SetYaw(float degrees) { yaw_ = degrees; }
    float Roll() const { return roll_; }
    void SetRoll(float degrees) { roll_ = degrees; }
    float PaddingLeft() const { return paddingLeft_; }
    void SetPaddingLeft(float units) { paddingLeft_ = units; }
    float PaddingRight() const { return paddingRight_; }
    void SetPaddingRight(float units) { paddingRight_ = units; }
    float PaddingUp() const { return paddingUp_; }
    void SetPaddingUp(float units) { paddingUp_ = units; }
    float PaddingDown() const { return paddingDown_; }
    void SetPaddingDown(float units) { paddingDown_ = units; }
    float MoveSmoothTime() const { return moveSmoothTime_; }
    void SetMoveSmoothTime(float seconds) { moveSmoothTime_ = seconds; }

    // The rotation the rig applies: Euler (Pitch, Yaw, Roll).
    Quaternion ViewRotation() const;
    // Where the camera would stand to frame the live targets now; false when there are none.
    bool FramingPosition(Vector3& out) const;
    // Field of view (vertical degrees) and aspect in use: the Camera's, or this rig's.
    float EffectiveFieldOfView() const;
    float EffectiveAspect() const;

    // One physics step of `deltaTime` seconds, as FixedUpdate does with the fixed step.
    void Step(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    static void Reflect(TypeBuilder<MultiTargetCamera>& t);

private:
    void Shake(const ShakeRequest& request);
    void StopShake();
    Vector3 ShakeOffset() const;
    void Place();

    float pitch_ = 0, yaw_ = 0, roll_ = 0;
    float paddingLeft_ = 0, paddingRight_ = 0, paddingUp_ = 0, paddingDown_ = 0;
    float moveSmoothTime_ = 0.19f;
    Vector3 velocity_;
    Vector3 smoothed_;        // the rig's place without shake
    bool placed_ = false;     // smoothed_ has been taken from the transform
    ShakeRequest shake_;
    float shakeElapsed_ = 0;  // seconds into the running shake
    bool shaking_ = false;
};

}  // namespace platform
