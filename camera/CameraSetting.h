#pragma once
// The framing the camera rig is brought to at the start of every level: its orientation, the
// margins around its targets and how smoothly it moves. Loaded as an asset ({"asset": "CameraSetting"}).
#include "platform/scene/Object.h"
#include "platform/scene/Registry.h"

namespace Mirel::SOCodes {

class CameraSetting : public platform::Object {
public:
    float pitch = 0;  // degrees about x
    float yaw = 0;    // degrees about y
    float roll = 0;   // degrees about z
    float paddingLeft = 0;
    float paddingRight = 0;
    float paddingUp = 0;
    float paddingDown = 0;
    float moveSmoothTime = 0.19f;  // seconds

    static void Reflect(platform::TypeBuilder<CameraSetting>& t);
};

}  // namespace Mirel::SOCodes
