#include "platform/scene/Object.h"

#include "platform/core/BlockPool.h"

#include <vector>

namespace platform {

namespace {

// Controls come and go with every object made or recycled: their blocks come from the pool.
std::shared_ptr<ObjectControl> NewControl(Object* target) {
    auto control = MakePooled<ObjectControl>();
    control->target = target;
    return control;
}

}  // namespace

Object::Object() : control_(NewControl(this)) {}
Object::~Object() { control_->target = nullptr; }

void Object::ReserveControls(std::size_t count) {
    std::vector<std::shared_ptr<ObjectControl>> made;
    made.reserve(count);
    for (std::size_t i = 0; i < count; ++i) made.push_back(NewControl(nullptr));
}

void Object::Renew() {
    control_->target = nullptr;
    control_ = NewControl(this);
}

}  // namespace platform
