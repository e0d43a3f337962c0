#pragma once
// One include for the engine's value types.
#include "platform/core/Color.h"
#include "platform/core/Mathf.h"
#include "platform/core/Matrix4x4.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector.h"
