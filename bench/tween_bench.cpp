// Cost of the tween manager's per-frame update with a crowd of live tweens.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/scene/Scene.h"
#include "platform/tween/Tweening.h"

namespace {

using namespace platform;

// 10,000 tweens that never finish: a third each of local moves, scale tweens and float tweens
// through accessors, the kinds the game starts most often.
void BM_TweenUpdate10k(benchmark::State& state) {
    constexpr int kTweens = 10000;
    Tweens::Main().Clear();
    Scene scene;
    Object owner;
    std::vector<float> values(kTweens / 3 + 1, 0.0f);
    for (int i = 0; i < kTweens; ++i) {
        float duration = 0.5f + static_cast<float>(i % 7) * 0.25f;
        Tween t;
        switch (i % 3) {
            case 0: t = LocalMoveTo(scene.CreateObject("m")->transform(), {1, 2, 3}, duration); break;
            case 1: t = ScaleTo(scene.CreateObject("s")->transform(), 0.2f, duration).SetEase(Ease::OutBack); break;
            default: {
                float* v = &values[i / 3];
                t = FloatTo(owner, [v] { return *v; }, [v](float x) { *v = x; }, 1.0f, duration);
            }
        }
        t.SetLoops(-1);
    }
    Tweens::Main().Update(0.0f);  // every tween started: the loop below measures steady frames
    for (auto _ : state) {
        Tweens::Main().Update(1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
    state.counters["tweens"] = Tweens::Main().Count();
    state.SetItemsProcessed(state.iterations() * kTweens);
    Tweens::Main().Clear();
}
BENCHMARK(BM_TweenUpdate10k)->Unit(benchmark::kMicrosecond);

}  // namespace

