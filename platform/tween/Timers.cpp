#include "platform/tween/Timers.h"

#include <utility>

#include "platform/core/BlockPool.h"
#include "platform/tween/SequenceCore.h"
#include "platform/tween/Tweens.h"

namespace platform {

Tween After(float seconds, std::function<void()> fn) { return After(nullptr, seconds, std::move(fn)); }

Tween After(const Object* owner, float seconds, std::function<void()> fn) {
    Sequence timer = Tweens::Main().Sequence();
    if (owner) timer.SetOwner(*owner);
    timer.AppendInterval(seconds).AppendCallback(std::move(fn));
    return timer;
}

void ReserveTimers(int count) {
    // Built as After builds one (a sequence with one callback part), held, then let go at once.
    for (int i = 0; i < count; ++i) {
        auto core = MakePooled<detail::SequenceCore>();
        core->Place(0, nullptr, [] {});
        Tweens::Main().Hold(std::move(core));
    }
}

}  // namespace platform
