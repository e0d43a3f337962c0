#include "platform/scene/Transform.h"

#include <algorithm>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace platform {
namespace {
unsigned long g_stampCounter = 0;
}

void Transform::setLocalPosition(Vector3 p) { localPosition_ = p; stamp_ = ++g_stampCounter; }
void Transform::setLocalRotation(Quaternion q) { localRotation_ = q; stamp_ = ++g_stampCounter; }
void Transform::setLocalScale(Vector3 s) { localScale_ = s; stamp_ = ++g_stampCounter; }

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Vector3 Transform::position() const {
    return parent_ ? parent_->localToWorldMatrix().MultiplyPoint3x4(localPosition_) : localPosition_;
}

void Transform::setPosition(Vector3 p) {
    setLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(Quaternion q) {
    setLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::Translate(Vector3 delta, Space space) {
    setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(Vector3 eulerDeg, Space space) {
    Quaternion r = Quaternion::Euler(eulerDeg);
    if (space == Space::Self)
        setLocalRotation(localRotation_ * r);
    else
        setRotation(r * rotation());
}

void Transform::LookAt(Vector3 worldPoint, Vector3 up) {
    setRotation(Quaternion::LookRotation(worldPoint - position(), up));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_ || newParent == this || (newParent && newParent->IsChildOf(this))) return;
    SceneObject& obj = gameObject();
    Scene& scene = obj.scene();
    bool wasActive = obj.activeInHierarchy();
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();

    if (parent_)
        std::erase(parent_->children_, this);
    else
        scene.DetachRoot(*this);
    parent_ = newParent;
    if (parent_)
        parent_->children_.push_back(this);
    else
        scene.AttachRoot(*this);

    if (worldPositionStays) {
        setPosition(worldPos);
        setRotation(worldRot);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        setLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
    }
    stamp_ = ++g_stampCounter;
    bool nowActive = obj.activeInHierarchy();
    if (wasActive != nowActive && !obj.building_) scene.PropagateActive(obj, nowActive);
}

int Transform::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : gameObject().scene().roots();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        const Transform* next = nullptr;
        for (Transform* c : current->children_)
            if (c->gameObject().name == part) { next = c; break; }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

unsigned long Transform::changeStamp() const {
    unsigned long s = stamp_;
    for (const Transform* t = parent_; t; t = t->parent_) s = std::max(s, t->stamp_);
    return s;
}

}  // namespace platform
