#pragma once
// Position, rotation and scale of a scene object, relative to its parent, and the hierarchy.
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace platform {

enum class Space { World, Self };

class Transform : public Component {
public:
    const char* TypeName() const override { return "Transform"; }

    Vector3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vector3 p);
    Quaternion localRotation() const { return localRotation_; }
    void setLocalRotation(Quaternion q);
    Vector3 localScale() const { return localScale_; }
    void setLocalScale(Vector3 s);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vector3 deg) { setLocalRotation(Quaternion::Euler(deg)); }

    Vector3 position() const;  // the world pose reads below use a cached world matrix
    void setPosition(Vector3 p);
    Quaternion rotation() const;
    void setRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vector3 deg) { setRotation(Quaternion::Euler(deg)); }
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    Matrix4x4 localToWorldMatrix() const { EnsureWorld(); return world_; }
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }

    // Moves by `delta`, along the object's own axes (Self) or the world's.
    void Translate(Vector3 delta, Space space = Space::Self);
    void Rotate(Vector3 eulerDeg, Space space = Space::Self);
    void LookAt(Vector3 worldPoint, Vector3 up = Vector3::up());

    Transform* parent() const { return parent_; }
    // Re-parents (nullptr: to the scene root), keeping the world pose unless told otherwise.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(index); }
    const std::vector<Transform*>& children() const { return children_; }
    // Room for `count` more children (a hand that holds what is spawned into it in play).
    void ReserveChildren(std::size_t count) { children_.reserve(children_.size() + count); }
    int GetSiblingIndex() const;
    // Finds a descendant by a slash-separated path of names ("Body/Hand").
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;

    // Grows whenever this transform or an ancestor is moved by code; physics uses it to teleport bodies.
    unsigned long changeStamp() const;

    // The transforms moved since the last TakeMoved, each once, in the order of their first move
    // (a destroyed one reads as null). Whatever lies below them may have moved too; everything
    // else has kept its pose. The physics world reads this instead of polling every collider.
    static const std::vector<Transform*>& Moved();
    static void ClearMoved();
    // Grows whenever any transform changes parent: what is above an object changed somewhere.
    static unsigned long HierarchyEpoch();

    ~Transform() override;

private:
    friend class Scene;
    // The world matrix, rotation and scale are worked out on the first read after a change of
    // this transform or an ancestor, then kept. A dirty transform's descendants are all dirty.
    void EnsureWorld() const;
    void MarkMoved();
    void Invalidate();

    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    unsigned long stamp_ = 0;
    long movedSlot_ = -1;  // index in the moved list, while in it
    mutable Matrix4x4 world_;
    mutable Quaternion worldRotation_{};
    mutable Vector3 worldScale_{1, 1, 1};
    mutable bool worldDirty_ = true;
    // The world matrix's inverse, worked out on the first read after world_ was: a child placed
    // in world terms asks its parent for it, often for many children or many times a step.
    mutable Matrix4x4 worldInverse_;
    mutable bool inverseKnown_ = false;
};

}  // namespace platform
