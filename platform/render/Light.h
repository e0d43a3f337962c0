#pragma once
// The sun: a directional light shining along its object's forward axis (turn it down onto the
// level, e.g. Euler (50, -30, 0)), plus the soft ambient that keeps shaded sides bright. The first
// active Light in the scene lights it; a scene without one gets a default sun from above,
// slightly from the front left.
#include "platform/core/Color.h"
#include "platform/core/Vector.h"
#include "platform/scene/Component.h"
#include "platform/scene/Registry.h"

namespace platform {

class Light : public Component {
public:
    // The look's defaults: a warm sun over a bright, slightly cool ambient, so shaded sides stay
    // pastel (about 0.65 of the colour) and sunlit tops show the colour itself.
    static constexpr Color kDefaultColor{1.0f, 0.97f, 0.92f, 1.0f};
    static constexpr Color kDefaultAmbientSky{0.68f, 0.70f, 0.78f, 1.0f};
    static constexpr Color kDefaultAmbientGround{0.56f, 0.53f, 0.58f, 1.0f};

    Color color = kDefaultColor;
    float intensity = 1.0f;
    Color ambientSky = kDefaultAmbientSky;        // ambient on faces turned up
    Color ambientGround = kDefaultAmbientGround;  // ambient on faces turned down

    // The direction light travels in, world space, unit length.
    Vector3 direction() const;

    static void Reflect(TypeBuilder<Light>& t);
};

}  // namespace platform
