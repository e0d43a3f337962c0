/*
 * Works out whether a component is in effect active, and forwards changes of its enabled flag to
 * the owning scene.
 */
#include "platform/scene/Component.h"

#include "platform/scene/Registry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace platform {


bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroying_ && owner_ && owner_->activeInHierarchy();
}

void Component::setEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // The flag is already stored, so a change made now only shows later through
    // isActiveAndEnabled.
    if (!owner_ || owner_->building_ || destroying_ || !owner_->activeInHierarchy()) return;
    // enableCalled_ keeps the calls paired, so a component already enabled is not enabled twice.
    if (value && !enableCalled_)
        owner_->scene().Enable(*this);
    else if (!value && enableCalled_)
        owner_->scene().Disable(*this);
}

const char* Component::TypeName() const {
    const TypeInfo* info = Registry::Global().TypeOf(*this);
    return info ? info->name.c_str() : "Component";
}

std::string Component::LogName() const {
    return (owner_ ? owner_->name : std::string("?")) + " (" + TypeName() + ")";
}

}  // namespace platform
