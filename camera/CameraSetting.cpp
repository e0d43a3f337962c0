/*
 * Binds the name of each framing value to the member that holds it, so a new member needs its own
 * entry here before the type builder knows it.
 */
#include "camera/CameraSetting.h"

namespace Mirel::SOCodes {

void CameraSetting::Reflect(platform::TypeBuilder<CameraSetting>& t) {
    t.Field("pitch", &CameraSetting::pitch)
        .Field("yaw", &CameraSetting::yaw)
        .Field("roll", &CameraSetting::roll)
        .Field("paddingLeft", &CameraSetting::paddingLeft)
        .Field("paddingRight", &CameraSetting::paddingRight)
        .Field("paddingUp", &CameraSetting::paddingUp)
        .Field("paddingDown", &CameraSetting::paddingDown)
        .Field("moveSmoothTime", &CameraSetting::moveSmoothTime);
}

}  // namespace Mirel::SOCodes
