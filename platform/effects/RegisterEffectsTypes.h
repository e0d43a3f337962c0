#pragma once
namespace platform {
class Registry;
// Registers FeedbackPlayer and ParticleSystem, and teaches flash effects the colours of UI
// graphics and mesh renderers.
void RegisterEffectsTypes(Registry& registry);
}  // namespace platform
