/*
 * Adds the touch component to the registry the caller passes, keyed by class name.
 */
#include "platform/touch/RegisterTouchTypes.h"

#include "platform/scene/Registry.h"
#include "platform/touch/DragTranslate.h"

namespace platform {

void RegisterTouchTypes(Registry& registry) { registry.AddComponent<DragTranslate>("DragTranslate"); }

}  // namespace platform
