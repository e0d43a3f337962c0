/*
 * Turns authored layer pairs into ignore rules as the component is created; a bad pair is logged
 * and skipped, and the rest still apply.
 */
#include "platform/physics/LayerCollisionSettings.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/physics/Physics.h"

namespace platform {

void LayerCollisionSettings::Awake() {
    for (Vector2 pair : ignore) {
        int a = static_cast<int>(pair.x), b = static_cast<int>(pair.y);
        // Comparing the truncated ints with the floats catches fractions: -0.5 becomes 0, which
        // passes the range test but differs from -0.5.
        if (a < 0 || a > 31 || b < 0 || b > 31 || a != pair.x || b != pair.y) {
            Log::Error("LayerCollisionSettings: layers are whole numbers from 0 to 31, not (" + std::to_string(pair.x) +
                           ", " + std::to_string(pair.y) + ")",
                       this);
            continue;
        }
        Physics::IgnoreLayerCollision(a, b, true);
    }
}

void LayerCollisionSettings::Reflect(TypeBuilder<LayerCollisionSettings>& t) {
    t.Field("ignore", &LayerCollisionSettings::ignore, Range{0, 31});
}

}  // namespace platform
