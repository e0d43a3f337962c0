/*
 * Builds tweens for values reached through a caller's getter and setter. Through adapts the two
 * functions to the access ToCore expects, while FadeCore handles alpha alone. The public tween
 * functions pass their core to Play, which ties it to the owner and adds it to the main manager.
 */
#include "platform/core/BlockPool.h"
#include "platform/tween/ValueTweens.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "platform/tween/Tweens.h"
#include "platform/tween/ValueCores.h"

namespace platform {
namespace {

template <class T>
struct Through {
    // ColorTo, FadeTo and FloatTo need both functions set: calling an empty std::function throws.
    std::function<T()> get;
    std::function<void(T)> set;
    T Get() const { return get(); }
    void Set(T v) const { set(v); }
};

class FadeCore final : public detail::TweenCore {
public:
    FadeCore(Through<Color> access, float alpha, float seconds) : access_(std::move(access)), end_(alpha) {
        duration = seconds;
    }

protected:
    void Begin() override { start_ = access_.Get().a; }
    void Apply(float e) override {
        Color c = access_.Get();
        // Progress above 1 from a back curve is held at the end alpha, whereas ToCore lets it
        // overshoot.
        c.a = e >= 1.0f ? end_ : detail::Blend(start_, end_, e);
        access_.Set(c);
    }

private:
    Through<Color> access_;
    float start_ = 0, end_;
};

Tween Play(const Object& owner, std::shared_ptr<detail::TweenCore> core) {
    core->Watch(&owner);
    // A negative duration becomes 0, which PlayTo finishes in a single step.
    core->duration = std::max(core->duration, 0.0);
    return Tweens::Main().Add(std::move(core));
}

}  // namespace

// The empty accessors are never called, since held cores are not advanced. The blocks are sized
// for ColorTo's core.
void ReserveColorTweens(int count) {
    using Core = detail::ToCore<Color, Through<Color>>;
    // Held, then let go at once: each leaves its block on the pool's list for its size.
    for (int i = 0; i < count; ++i) Tweens::Main().Hold(MakePooled<Core>(Through<Color>{}, Color{}, 0.0f));
}

Tween ColorTo(const Object& owner, std::function<Color()> get, std::function<void(Color)> set, Color end, float d) {
    using Core = detail::ToCore<Color, Through<Color>>;
    return Play(owner, MakePooled<Core>(Through<Color>{std::move(get), std::move(set)}, end, d));
}

Tween FadeTo(const Object& owner, std::function<Color()> get, std::function<void(Color)> set, float alpha, float d) {
    return Play(owner, MakePooled<FadeCore>(Through<Color>{std::move(get), std::move(set)}, alpha, d));
}

Tween FloatTo(const Object& owner, std::function<float()> get, std::function<void(float)> set, float end, float d) {
    using Core = detail::ToCore<float, Through<float>>;
    return Play(owner, MakePooled<Core>(Through<float>{std::move(get), std::move(set)}, end, d));
}

}  // namespace platform
