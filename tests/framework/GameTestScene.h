#pragma once
// A small in-code game world for framework and screen tests: a temporary assets folder with the
// shared GameData, LevelsData and UserInput assets, a temporary save folder, a fresh bus, touch,
// tween and analytics state, and a scene made active. Everything static is put back afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "carrier/register_carrier_types.h"
#include "framework/DataBehaviour.h"
#include "framework/GameConfig.h"
#include "framework/MirelEvents.h"
#include "framework/register_framework_types.h"
#include "platform/app/Trace.h"
#include "platform/core/Time.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/services/Analytics.h"
#include "platform/services/SaveStore.h"
#include "platform/touch/Touch.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RegisterUiTypes.h"
#include "ui/register_screen_types.h"

namespace bt_test {

// Counts authored calls: level templates bind their event lists to Bump.
class CallCounter : public platform::Component {
public:
    int count = 0;
    void Bump() { ++count; }
    static void Reflect(platform::TypeBuilder<CallCounter>& t) { t.Field("count", &CallCounter::count).Method("Bump", &CallCounter::Bump); }
};

inline void RegisterTypesOnce() {
    platform::Registry& r = platform::Registry::Global();
    if (!r.Find("GameConfig")) RegisterFrameworkTypes(r);
    if (!r.Find("MainMenuUI")) RegisterScreenTypes(r);
    if (!r.Find("Transporter")) RegisterCarrierTypes(r);
    if (!r.Find("Panel")) platform::RegisterUiTypes(r);
    if (!r.Find("CallCounter")) r.AddComponent<CallCounter>("CallCounter");
}

// The bus as a new process has it.
inline void ResetBus() {
    using Mirel::MirelEvents;
    MirelEvents::OnBootGame.Clear();
    MirelEvents::OnBootGameCompleted.Clear();
    MirelEvents::OnStartGame.Clear();
    MirelEvents::OnEndGame.Clear();
    MirelEvents::OnNextLevel.Clear();
    MirelEvents::OnRestartGame.Clear();
    MirelEvents::gameState = GameState::Boot;
    MirelEvents::endGame = false;
}

class GameTestScene : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTypesOnce();
        ResetBus();
        std::random_device rd;
        root = std::filesystem::temp_directory_path() / ("bt_framework_" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(root / "assets" / "LevelPrefabs");
        WriteAsset("GameData", {{"type", "GameConfig"},
                                {"levelsData", {{"asset", "LevelsData"}}},
                                {"userInput", {{"asset", "UserInput"}}},
                                {"autoLevelLoad", true}});
        WriteAsset("LevelsData", {{"type", "LevelsData"}, {"loopLevel", 0}, {"levels", {"Level0"}}});
        WriteAsset("UserInput", {{"type", "UserInput"}});
        WriteAsset("LevelPrefabs/Level0", {{"name", "Level0"}, {"components", {{{"type", "Level"}}}}});
        platform::Resources::SetRoot(root / "assets");
        platform::SaveStore::Main().Open(root / "save");
        platform::Time::Reset();
        platform::Tweens::Main().Clear();
        platform::Touch::Reset();
        platform::Touch::OnFingerDown.Clear();
        platform::Touch::OnFingerUpdate.Clear();
        platform::Touch::OnFingerUp.Clear();
        platform::Touch::SetOverGuiQuery(nullptr);
        platform::Touch::SetScreenSize(1000, 2000);
        platform::Analytics::SetSink(nullptr);
        platform::Analytics::ClearListeners();
        platform::Analytics::AddListener([this](const nlohmann::json& r) { reports.push_back(r); });
        platform::Trace::ClearListeners();
        platform::Trace::AddListener([this](const nlohmann::json& r) { trace.push_back(r); });
        platform::Scene::SetActive(&scene);
    }

    void TearDown() override {
        scene.Clear();
        platform::Scene::SetActive(nullptr);
        platform::Tweens::Main().Clear();
        platform::Touch::Reset();
        platform::Touch::OnFingerDown.Clear();
        platform::Touch::OnFingerUpdate.Clear();
        platform::Touch::OnFingerUp.Clear();
        platform::Analytics::ClearListeners();
        platform::Trace::ClearListeners();
        platform::Resources::Clear();
        platform::Time::Reset();
        ResetBus();
        platform::SaveStore::Main().Flush();  // no save may land in the folder after it is gone
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    // Writes assets/<path>.json; call before the asset is first loaded (or Resources::Clear()).
    void WriteAsset(const std::string& path, const nlohmann::json& doc) {
        std::filesystem::path file = root / "assets" / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << doc.dump(2);
    }

    // The shared configuration asset, as every component gets it.
    Mirel::SOCodes::GameConfig& Data() {
        return *platform::Resources::Load<Mirel::SOCodes::GameConfig>("GameData");
    }

    void SaveLevelNo(int levelNo) { platform::SaveStore::Main().Save(Mirel::kUserDataKey, Mirel::UserData{levelNo}); }
    int SavedLevelNo() { return platform::SaveStore::Main().Load<Mirel::UserData>(Mirel::kUserDataKey).levelNo; }

    // A panel on its own object, so hiding it never disables the screen component.
    platform::Panel* MakePanel(const std::string& name, platform::Transform* parent = nullptr) {
        return scene.CreateObject(name, parent)->AddComponent<platform::Panel>();
    }

    // One frame in the frame loop's order, with `dt` seconds of game time.
    void Frame(float dt = 0.02f) {
        platform::Time::BeginFrame(dt);
        platform::Touch::Update();
        scene.RunFixedUpdate();
        scene.RunStartAndUpdate();
        platform::Tweens::Main().Update(dt);
        scene.RunLateUpdate();
        scene.FlushDestroyed();
    }

    // The bus raises the trace saw, by name.
    std::vector<std::string> TracedEvents() const {
        std::vector<std::string> names;
        for (const auto& r : trace)
            if (r["kind"] == "event") names.push_back(r["name"]);
        return names;
    }

    std::filesystem::path root;
    platform::Scene scene;
    std::vector<nlohmann::json> reports;
    std::vector<nlohmann::json> trace;
};

}  // namespace bt_test
