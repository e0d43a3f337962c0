#pragma once
// One include for the tweening library: the manager, handles, sequences, timers and tween kinds.
#include "platform/tween/Ease.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Timers.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/ValueTweens.h"
