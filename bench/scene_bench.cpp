// Costs of the engine pieces the game leans on every frame: a bus raise and building a template.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "framework/DataContainer.h"
#include "framework/MirelEvents.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"

namespace {

struct Listener {
    int calls = 0;
    void On(const Mirel::DataContainer&) { ++calls; }
};

void BM_BusRaise(benchmark::State& state) {
    std::vector<Listener> listeners(static_cast<std::size_t>(state.range(0)));
    for (auto& l : listeners) Mirel::MirelEvents::OnBootGameCompleted.Subscribe(&l, &Listener::On);
    for (auto _ : state) Mirel::MirelEvents::BootGameCompleted(Mirel::DataContainer());
    for (auto& l : listeners) Mirel::MirelEvents::OnBootGameCompleted.Unsubscribe(&l, &Listener::On);
    benchmark::DoNotOptimize(listeners.front().calls);
}
BENCHMARK(BM_BusRaise)->Arg(1)->Arg(10)->Arg(50);

// A level-sized template: 200 objects, ten rows of twenty, each with a transform pose.
platform::Prefab MakeTemplate(int objects) {
    nlohmann::json root = {{"name", "Level"}, {"children", nlohmann::json::array()}};
    int perRow = 20;
    for (int r = 0; r < objects / perRow; ++r) {
        nlohmann::json row = {{"name", "Row" + std::to_string(r)}, {"children", nlohmann::json::array()}};
        for (int i = 0; i < perRow - 1; ++i)
            row["children"].push_back({{"name", "Piece" + std::to_string(i)}, {"position", {i, 0, r}}, {"scale", 0.5}});
        root["children"].push_back(row);
    }
    auto data = std::make_shared<platform::TemplateData>();
    data->path = "bench/Level";
    data->file = "bench/Level.json";
    data->root = root;
    return platform::Prefab(data);
}

void BM_Instantiate200ObjectTemplate(benchmark::State& state) {
    platform::Scene scene;
    platform::Prefab prefab = MakeTemplate(200);
    for (auto _ : state) {
        platform::SceneObject* level = prefab.Instantiate(scene);
        benchmark::DoNotOptimize(level);
        scene.Destroy(*level);
        scene.FlushDestroyed();
    }
}
BENCHMARK(BM_Instantiate200ObjectTemplate);

}  // namespace
