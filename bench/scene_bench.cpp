// Costs of the engine pieces the game leans on every frame: a bus raise, building a template,
// and a balloon spawned from its pool.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "framework/DataContainer.h"
#include "framework/MirelEvents.h"
#include "game/register_game_types.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Resources.h"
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

// The game's balloon, destroyed whole and spawned again: with its pool (arg 1: the fields put
// back, the moments run again) and without (arg 0: built from its template every time).
void BM_BalloonRespawn(benchmark::State& state) {
    platform::Registry& r = platform::Registry::Global();
    if (!r.Find("Ball")) RegisterGameTypes(r);
    platform::Resources::SetRoot(BT_ASSETS_DIR);
    platform::Prefab::SetRecycling(state.range(0) != 0);
    {
        platform::Scene scene;
        platform::Scene::SetActive(&scene);
        platform::Prefab ball = platform::Resources::LoadPrefab("prefabs/Ball");
        for (auto _ : state) {
            platform::SceneObject* b = ball.Spawn(scene, nullptr, nullptr, nullptr);
            benchmark::DoNotOptimize(b);
            scene.Destroy(*b);
            scene.FlushDestroyed();
        }
        scene.Clear();
        platform::Scene::SetActive(nullptr);
    }
    platform::Prefab::SetRecycling(true);
    platform::PhysicsWorld::Main().Reset();
    platform::Resources::Clear();
}
BENCHMARK(BM_BalloonRespawn)->Arg(1)->Arg(0);

}  // namespace
