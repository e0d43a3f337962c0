/*
 * Marks the component's scene object, as it awakes, to outlive scene loads, after noting itself in
 * `instance`.
 */
#include "utils/DontDestroy.h"

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace Mirel::Utils {

void DontDestroy::Awake() {
    if (instance) {
        gameObject().scene().Destroy(gameObject());
        return;
    }
    instance = this;
    gameObject().scene().DontDestroyOnLoad(gameObject());
}

}  // namespace Mirel::Utils
