#include "platform/tween/Timers.h"

#include <utility>

#include "platform/tween/Tweens.h"

namespace platform {

Tween After(float seconds, std::function<void()> fn) { return After(nullptr, seconds, std::move(fn)); }

Tween After(const Object* owner, float seconds, std::function<void()> fn) {
    Sequence timer = Tweens::Main().Sequence();
    if (owner) timer.SetOwner(*owner);
    timer.AppendInterval(seconds).AppendCallback(std::move(fn));
    return timer;
}

}  // namespace platform
