#pragma once
namespace platform {
class Registry;
// Registers the animation types: the Animator component and the AnimatorController asset.
void RegisterAnimationTypes(Registry& registry);
}  // namespace platform
