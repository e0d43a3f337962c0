/*
 * Ties two C++ classes to the names the registry knows them by, one as an asset, one as a
 * component.
 */
#include "platform/animation/RegisterAnimationTypes.h"

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/scene/Registry.h"

namespace platform {

void RegisterAnimationTypes(Registry& registry) {
    registry.AddAsset<AnimatorController>("AnimatorController");
    registry.AddComponent<Animator>("Animator");
}

}  // namespace platform
