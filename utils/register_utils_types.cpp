#include "utils/register_utils_types.h"

#include "platform/scene/Registry.h"
#include "utils/DontDestroy.h"

// Plain classes (pools, records, static helpers) need no entry; Singleton<T> is registered
// through the types that derive from it.
void RegisterUtilsTypes(platform::Registry& registry) { registry.AddComponent<Mirel::Utils::DontDestroy>("DontDestroy"); }
