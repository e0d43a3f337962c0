#pragma once
// Marks the root of a level template; it has no behaviour.
#include "platform/scene/Component.h"
#include "platform/scene/Registry.h"

namespace Code::Base {

class Level : public platform::Component {
public:
    static void Reflect(platform::TypeBuilder<Level>&) {}
};

}  // namespace Code::Base
