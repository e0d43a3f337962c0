#pragma once
// The latest touch state, written by the InputHandler and read by anyone (the main menu's tap test).
#include "platform/core/Vector.h"
#include "platform/scene/Object.h"
#include "platform/scene/Registry.h"

namespace Mirel::SOCodes {

class UserInput : public platform::Object {
public:
    bool fingerDown = false;                // true only in the frame a finger came down
    platform::Vector2 fingerScreenPoint;    // pixels, origin bottom left
    platform::Vector2 fingerViewPortPoint;  // 0..1 across the screen, y up
    platform::Vector2 screenDelta;          // scaled movement since the previous frame

    // Back to no touch: fingerDown false, the three vectors zero.
    void SetDefaults();

    static void Reflect(platform::TypeBuilder<UserInput>& t);
};

}  // namespace Mirel::SOCodes
