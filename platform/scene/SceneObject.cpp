/*
 * Answers questions that depend on ancestors by walking the parent links, and applies changes to
 * an object's switch or component list, leaving the resulting moments to the scene unless the
 * object is being built or destroyed.
 */
#include "platform/scene/SceneObject.h"

#include "platform/scene/Scene.h"

namespace platform {

bool SceneObject::activeInHierarchy() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    return true;
}

void SceneObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    LayoutChanged();
    // Read before and after the flip: under an inactive parent both are false, so nothing is
    // propagated.
    bool was = activeInHierarchy();
    activeSelf_ = value;
    bool now = activeInHierarchy();
    if (building_ || destroying_ || was == now) return;
    scene_->PropagateActive(*this, now);
}

std::unique_ptr<Component> SceneObject::TakeSpare(const std::type_info& type) const {
    return scene_ ? scene_->TakeSpareComponent(type) : nullptr;
}

Component* SceneObject::AddComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    raw->ownerTransform_ = transform_;
    mayHavePhysics_ = mayHavePhysics_ || raw->physicsRole() != Component::PhysicsRole::None;
    components_.push_back(std::move(c));
    LayoutChanged();
    if (!building_ && !destroying_ && activeInHierarchy()) {
        scene_->AwakeAndEnable(*raw);
    }
    return raw;
}

int SceneObject::dormantUnit() const {
    // The walk starts at the object itself, so the nearest marked root wins.
    for (const Transform* t = transform_; t; t = t->parent())
        if (t->gameObject().dormantUnit_ >= 0) return t->gameObject().dormantUnit_;
    return -1;
}

}  // namespace platform
