#pragma once
// A small in-code world for the enemy and hazard tests: a temporary assets folder with the
// shared GameData (enemy ball template, throw rate), a particle manager whose effects are plain
// marker objects named after their kind, a fresh bus, clock, tweens, physics and a seeded random
// source. Frames run in the frame loop's order with one physics step each.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "carrier/Transporter.h"
#include "carrier/register_carrier_types.h"
#include "enemies/ParticleManager.h"
#include "enemies/register_enemy_types.h"
#include "framework/MirelEvents.h"
#include "framework/register_framework_types.h"
#include "level_behaviours/register_level_behaviour_types.h"
#include "platform/animation/RegisterAnimationTypes.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/audio/RegisterAudioTypes.h"
#include "platform/effects/RegisterEffectsTypes.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RegisterPhysicsTypes.h"
#include "platform/render/RegisterRenderTypes.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/touch/Touch.h"
#include "platform/tween/Tweens.h"
#include "player/PlayerController.h"
#include "player/register_player_types.h"

namespace enemies_test {

inline void RegisterTypesOnce() {
    platform::Registry& r = platform::Registry::Global();
    if (!r.Find("GameConfig")) RegisterFrameworkTypes(r);
    if (!r.Find("Rigidbody")) platform::RegisterPhysicsTypes(r);
    if (!r.Find("FeedbackPlayer")) platform::RegisterEffectsTypes(r);
    if (!r.Find("AudioSource")) platform::RegisterAudioTypes(r);
    if (!r.Find("Animator")) platform::RegisterAnimationTypes(r);
    if (!r.Find("Camera")) platform::RegisterRenderTypes(r);
    // Until the render library registers its mesh renderer itself (the shipped templates use it).
    if (!r.Find("MeshRenderer")) r.AddComponent<platform::MeshRenderer>("MeshRenderer");
    if (!r.Find("Transporter")) RegisterCarrierTypes(r);
    if (!r.Find("PlayerController")) RegisterPlayerTypes(r);
    if (!r.Find("CollisionTrigger")) RegisterLevelBehaviourTypes(r);
    if (!r.Find("Enemy")) RegisterEnemyTypes(r);
}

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

// The names the marker effects spawn under, one per kind.
inline const char* EffectName(Code::ParticleType type) {
    switch (type) {
        case Code::ParticleType::BalloonPop: return "PopFx";
        case Code::ParticleType::Explosion: return "ExplosionFx";
        case Code::ParticleType::BigEdxplosion: return "BigExplosionFx";
    }
    return "?";
}

class EnemyWorld : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;

    void SetUp() override {
        RegisterTypesOnce();
        ResetBus();
        std::random_device rd;
        root = std::filesystem::temp_directory_path() / ("bt_enemies_" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(root / "assets");
        WriteAsset("GameData", {{"type", "GameConfig"},
                                {"config",
                                 {{"enemyBall", {{"template", "prefabs/EnemyBall"}}},
                                  {"collectable", {{"template", "prefabs/Pickup"}}},
                                  {"enemyThrowRate", {2.5, 4.5}}}}});
        WriteAsset("prefabs/EnemyBall", {{"name", "EnemyBall"},
                                         {"scale", {0.36, 0.36, 0.36}},
                                         {"components", {{{"type", "EnemyBall"}}, {{"type", "SphereCollider"}}}}});
        WriteAsset("prefabs/Pickup", {{"name", "Pickup"},
                                      {"components", {{{"type", "Collectable"}},
                                                      {{"type", "SphereCollider"}, {"isTrigger", true}, {"radius", 0.2}}}}});
        for (auto type : {Code::ParticleType::BalloonPop, Code::ParticleType::Explosion, Code::ParticleType::BigEdxplosion})
            WriteAsset(std::string("effects/") + EffectName(type), {{"name", EffectName(type)}});
        platform::Resources::SetRoot(root / "assets");
        platform::Time::Reset();
        platform::Tweens::Main().Clear();
        platform::Touch::Reset();
        platform::PhysicsSettings::setGravity({0, -9.81f, 0});
        platform::PhysicsWorld::Main().Reset();
        platform::Random::InitState(20240611);
        platform::Scene::SetActive(&scene);
    }

    void TearDown() override {
        scene.Clear();
        platform::PhysicsWorld::Main().Reset();
        platform::Scene::SetActive(nullptr);
        platform::Tweens::Main().Clear();
        platform::Touch::Reset();
        platform::Resources::Clear();
        platform::Time::Reset();
        ResetBus();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    // Writes assets/<path>.json; call before the resource is first loaded.
    void WriteAsset(const std::string& path, const nlohmann::json& doc) {
        std::filesystem::path file = root / "assets" / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << doc.dump(2);
    }

    // Writes a template under prefabs/ and instantiates it once.
    platform::SceneObject* Spawn(const std::string& name, const nlohmann::json& doc) {
        WriteAsset("prefabs/" + name, doc);
        return platform::Resources::LoadPrefab("prefabs/" + name).Instantiate(scene);
    }

    // The scene's effect registry: one marker template per kind.
    Code::ParticleManager* MakeParticleManager() {
        auto* manager = scene.CreateObject("ParticleManager")->AddComponent<Code::ParticleManager>();
        for (auto type : {Code::ParticleType::BalloonPop, Code::ParticleType::Explosion, Code::ParticleType::BigEdxplosion})
            manager->particles.push_back({type, platform::Resources::LoadPrefab(std::string("effects/") + EffectName(type))});
        return manager;
    }

    // A kinematic stand-in character with the real PlayerController and a head 1.6 up.
    Code::PlayerController* MakePlayer(platform::Vector3 at) {
        platform::SceneObject* player = Spawn(
            "Player", {{"name", "Player"},
                       {"components",
                        {{{"type", "Rigidbody"}, {"isKinematic", true}},
                         {{"type", "CapsuleCollider"}, {"radius", 0.35}, {"height", 1.8}, {"center", {0, 0.9, 0}}},
                         {{"type", "PlayerController"}, {"head", {{"ref", "Head"}}}},
                         {{"type", "Animator"}}}},
                       {"children", {{{"name", "Head"}, {"position", {0, 1.6, 0}}}}}});
        player->transform().setPosition(at);
        return player->GetComponent<Code::PlayerController>();
    }

    // The real carrier, following the player, with ten places; it takes its five balls on its
    // first frame.
    Code::Transporter* MakeCarrier(platform::Vector3 at) {
        nlohmann::json places = nlohmann::json::array();
        for (int i = 0; i < 10; ++i) places.push_back({0, 0.25 * i, 0});
        platform::SceneObject* carrier =
            Spawn("Carrier", {{"name", "Carrier"},
                              {"position", {at.x, at.y, at.z}},
                              {"components", {{{"type", "Transporter"}, {"localPositions", places}}}}});
        return carrier->GetComponent<Code::Transporter>();
    }

    // One frame of `dt` seconds in the frame loop's order, with one physics step per 0.02 s.
    void Frame(float dt = kStep) {
        platform::Time::BeginFrame(dt);
        platform::Touch::Update();
        for (float left = dt; left > 1e-6f; left -= kStep) {
            platform::Time::BeginFixedStep();
            scene.RunFixedUpdate();
            platform::PhysicsWorld::Main().Step(scene, kStep);
            platform::Time::EndFixedStep();
        }
        scene.RunStartAndUpdate();
        platform::Tweens::Main().Update(dt);
        scene.RunLateUpdate();
        if (afterFrame) afterFrame();
        scene.FlushDestroyed();
    }
    void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kStep + 0.5f); i < n; ++i) Frame();
    }
    // Frames until `done` holds, at most `seconds`; whether it came to hold.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kStep + 0.5f); i < n; ++i) {
            Frame();
            if (done()) return true;
        }
        return false;
    }

    // Live objects named `name` anywhere in the scene.
    int CountNamed(const std::string& name) const {
        int n = 0;
        std::function<void(platform::Transform&)> visit = [&](platform::Transform& t) {
            if (t.gameObject().name == name && !t.gameObject().isDestroying()) ++n;
            for (platform::Transform* c : t.children()) visit(*c);
        };
        for (platform::Transform* r : scene.roots()) visit(*r);
        return n;
    }
    int Effects(Code::ParticleType type) const { return CountNamed(EffectName(type)); }

    std::filesystem::path root;
    platform::Scene scene;
    std::function<void()> afterFrame;  // runs before the end-of-frame flush (tests watch triggers here)
};

}  // namespace enemies_test
