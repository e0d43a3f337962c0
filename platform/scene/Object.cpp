#include "platform/scene/Object.h"

namespace platform {

Object::Object() : control_(std::make_shared<ObjectControl>()) { control_->target = this; }
Object::~Object() { control_->target = nullptr; }

}  // namespace platform
