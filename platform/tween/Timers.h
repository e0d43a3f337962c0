#pragma once
// Timer sequences: the game's way to run something later, in game time by default.
#include <functional>

#include "platform/scene/Object.h"
#include "platform/tween/Tween.h"

namespace platform {

// Calls `fn` once `seconds` of game time have passed (counted from the next Update): a
// sequence of an interval and a callback. Kill the result to cancel.
Tween After(float seconds, std::function<void()> fn);
// The same, cancelled quietly if `owner` is destroyed first (no owner: as above).
Tween After(const Object* owner, float seconds, std::function<void()> fn);

// Room for `count` timers running at once later (in play), made now: each timer's blocks are
// left on the pool's lists by the next Update.
void ReserveTimers(int count);

}  // namespace platform
