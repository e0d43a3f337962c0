/*
 * Ties two component types to string names in the caller's registry, while the colour getters and
 * setters go to ColorTargets' static Register, which takes no registry.
 */
#include "platform/effects/RegisterEffectsTypes.h"

#include "platform/effects/ColorTargets.h"
#include "platform/effects/FeedbackPlayer.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Registry.h"
#include "platform/ui/Graphic.h"

namespace platform {

void RegisterEffectsTypes(Registry& registry) {
    registry.AddComponent<FeedbackPlayer>("FeedbackPlayer");
    registry.AddComponent<ParticleSystem>("ParticleSystem");
    ColorTargets::Register<Graphic>(&Graphic::color, &Graphic::setColor);
    ColorTargets::Register<MeshRenderer>(&MeshRenderer::GetColor, &MeshRenderer::SetColor);
}

}  // namespace platform
