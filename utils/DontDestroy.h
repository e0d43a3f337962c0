#pragma once
// Keeps its scene object alive across scene loads.
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Registry.h"

namespace Mirel::Utils {

class DontDestroy : public platform::Component {
public:
    // On creation: marks its scene object to survive scene loads (a child is lifted to the root
    // first). Every copy keeps its own mark, so a reloaded scene adds a second surviving object.
    void Awake() override;

    static void Reflect(platform::TypeBuilder<DontDestroy>&) {}

private:
    // The kept copy as this component knows it. Each component has its own, empty at creation,
    // so Awake always takes the keeping path; the duplicate check never fires.
    platform::Ref<DontDestroy> instance;
};

}  // namespace Mirel::Utils
