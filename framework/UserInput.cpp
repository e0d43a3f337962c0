/*
 * Puts the touch fields back to their no-touch values in place, so holders of this object see the
 * reset, and binds them to their data names.
 */
#include "framework/UserInput.h"

namespace Mirel::SOCodes {

void UserInput::SetDefaults() {
    fingerDown = false;
    fingerScreenPoint = {};
    fingerViewPortPoint = {};
    screenDelta = {};
}

void UserInput::Reflect(platform::TypeBuilder<UserInput>& t) {
    t.Field("fingerDown", &UserInput::fingerDown)
        .Field("fingerScreenPoint", &UserInput::fingerScreenPoint)
        .Field("fingerViewPortPoint", &UserInput::fingerViewPortPoint)
        .Field("screenDelta", &UserInput::screenDelta);
}

}  // namespace Mirel::SOCodes
