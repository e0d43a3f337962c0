#pragma once
// Shows the ParticleSystem on the same object on the canvas (the renderer draws particles only in
// the 3D world): each live particle is a small Image child of this object, placed at the
// particle's offset in x and y from the object's world position, `canvasUnitsPerWorldUnit` canvas
// units per world unit, sized and coloured as the particle is now. The object's world position
// does not move screen-space UI, so authoring it far below the ground keeps the world's copy of
// the burst out of sight.
#include <string>
#include <vector>

#include "platform/effects/ParticleSystem.h"
#include "platform/scene/Component.h"
#include "platform/scene/Registry.h"
#include "platform/ui/Image.h"

namespace Code::UIUtils {

class UiParticles : public platform::Component {
public:
    float canvasUnitsPerWorldUnit = 100;
    std::string sprite = "circle";  // each piece's Image sprite ("square" for confetti)
    float spin = 0;                 // degrees per second each piece turns, every other one the other way

    static void Reflect(platform::TypeBuilder<UiParticles>& t);

protected:
    void Awake() override;
    // After the particles moved this frame: one piece per live particle, the rest hidden.
    void LateUpdate() override;

private:
    platform::Image& Piece(std::size_t i);

    platform::Ref<platform::ParticleSystem> system_;
    std::vector<platform::Ref<platform::Image>> pieces_;
};

}  // namespace Code::UIUtils
