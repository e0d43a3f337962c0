// The sound's cost: one device block (1024 samples, ~23 ms of sound) mixed from N voices, and the
// whole sound bank made from its recipes at start-up. A block must take far less than its 23 ms.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/audio/RegisterAudioTypes.h"
#include "platform/audio/SoundBank.h"
#include "platform/audio/Synth.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Resources.h"

static void BM_MixBlock(benchmark::State& state) {
    platform::SoundLayer tone;
    tone.duration = 2.0f;
    tone.curve = 0;
    auto samples = std::make_shared<const std::vector<float>>(platform::Synthesise({{tone}, true}));
    platform::Mixer mixer;
    mixer.SetDuckedGroup(0);
    for (int i = 0; i < state.range(0); ++i) mixer.Play(samples, 0.5f, i % 3, true, 1.0f + 0.01f * i);
    std::vector<float> block(1024);
    for (auto _ : state) {
        mixer.Mix(block.data(), static_cast<int>(block.size()));
        benchmark::DoNotOptimize(block.data());
    }
}
BENCHMARK(BM_MixBlock)->Arg(1)->Arg(8)->Arg(32)->ArgName("voices")->Unit(benchmark::kMicrosecond);

static void BM_MakeTheGamesSounds(benchmark::State& state) {
    if (!platform::Registry::Global().Find("SoundBank")) platform::RegisterAudioTypes(platform::Registry::Global());
    platform::Resources::SetRoot(BT_ASSETS_DIR);
    for (auto _ : state) {
        platform::Resources::Clear();
        auto* bank = platform::Resources::Load<platform::SoundBank>("audio/Sounds");
        for (const auto& s : bank->sounds) benchmark::DoNotOptimize(bank->Samples(s.name));
    }
    platform::Resources::Clear();
}
BENCHMARK(BM_MakeTheGamesSounds)->Unit(benchmark::kMillisecond);
