#pragma once
// A small play world for the player and carrier tests: the shared GameData with gameplay tuning
// and tiny inline templates (ball, pickup, rope, effects), a particle manager, and helpers that
// build the player (before the carrier, as the scene must) and run frames in the loop's order.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "carrier/Transporter.h"
#include "enemies/ParticleManager.h"
#include "enemies/register_enemy_types.h"
#include "framework/MirelEvents.h"
#include "level_behaviours/register_level_behaviour_types.h"
#include "platform/animation/Animator.h"
#include "platform/animation/RegisterAnimationTypes.h"
#include "platform/core/Time.h"
#include "platform/audio/RegisterAudioTypes.h"
#include "platform/effects/RegisterEffectsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RegisterPhysicsTypes.h"
#include "platform/render/RegisterRenderTypes.h"
#include "platform/scene/Resources.h"
#include "platform/touch/Finger.h"
#include "platform/touch/Touch.h"
#include "platform/tween/Tweens.h"
#include "player/Ball.h"
#include "player/PlayerController.h"
#include "player/RigidbodyMover.h"
#include "player/register_player_types.h"
#include "tests/framework/GameTestScene.h"

namespace bt_test {

// Vectors equal within `tolerance` on every axis.
inline void ExpectNear(platform::Vector3 actual, platform::Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline void RegisterPlayTypesOnce() {
    platform::Registry& r = platform::Registry::Global();
    if (!r.Find("Rigidbody")) platform::RegisterPhysicsTypes(r);
    if (!r.Find("Animator")) platform::RegisterAnimationTypes(r);
    if (!r.Find("FeedbackPlayer")) platform::RegisterEffectsTypes(r);
    if (!r.Find("AudioSource")) platform::RegisterAudioTypes(r);
    if (!r.Find("Camera")) platform::RegisterRenderTypes(r);
    if (!r.Find("ParticleManager")) RegisterEnemyTypes(r);
    if (!r.Find("PlayerController")) RegisterPlayerTypes(r);
    if (!r.Find("PlayArea")) RegisterLevelBehaviourTypes(r);  // the character tells where play is
}

class PlayerScene : public GameTestScene {
protected:
    void SetUp() override {
        GameTestScene::SetUp();
        RegisterPlayTypesOnce();
        platform::PhysicsWorld::Main().Reset();
        WriteAsset("GameData", {{"type", "GameConfig"},
                                {"levelsData", {{"asset", "LevelsData"}}},
                                {"userInput", {{"asset", "UserInput"}}},
                                {"config", Tuning()}});
        WriteAsset("anim/TestPlayer", {{"type", "AnimatorController"},
                                       {"parameters", {{{"name", "speed"}, {"type", "float"}},
                                                       {{"name", "damage"}, {"type", "trigger"}},
                                                       {{"name", "dance"}, {"type", "trigger"}}}},
                                       {"states", {{{"name", "Idle"}}}}});
        // The ball: its first child is the visible body that the charge scales; no gravity and
        // a slack joint, so that a physics step shows a push as it was given.
        WriteAsset("test/Ball", {{"name", "Ball"},
                                 {"tag", "Ball"},
                                 {"components", {{{"type", "Rigidbody"}, {"useGravity", false}},
                                                 {{"type", "SphereCollider"}, {"radius", 0.5}},
                                                 {{"type", "SpringJoint"}, {"spring", 0}, {"damper", 0}},
                                                 {{"type", "Ball"}}}},
                                 {"children", {{{"name", "Body"}}}}});
        WriteAsset("test/Pickup", {{"name", "Pickup"},
                                   {"components", {{{"type", "SphereCollider"}, {"isTrigger", true}},
                                                   {{"type", "Collectable"}}}}});
        for (const char* fx : {"Pop", "Explosion", "BigExplosion"}) WriteAsset(std::string("test/") + fx, {{"name", fx}});
        platform::Time::setTargetFrameRate(-1);
    }

    void TearDown() override {
        GameTestScene::TearDown();
        platform::PhysicsWorld::Main().Reset();
    }

    // Throws the whole world away for the next case of a table: scene, tweens, bus, assets.
    void Restart() {
        scene.Clear();
        platform::Tweens::Main().Clear();
        ResetBus();
        platform::Resources::Clear();
        platform::PhysicsWorld::Main().Reset();
        platform::Time::Reset();
        player = nullptr;
        carrier = nullptr;
    }

    // Gameplay tuning written into GameData; tests override single values before the first load.
    virtual nlohmann::json Tuning() {
        return {{"ball", {{"template", "test/Ball"}}},
                {"collectable", {{"template", "test/Pickup"}}},
                {"throwHeightRange", {0.15, 0.6}},
                {"ballScaleRange", {0.6, 1.6}},
                {"ballMassRange", {0.5, 2}},
                {"throwDirection", {0, 0.5, 1}},
                {"throwForce", 20},
                {"tension", 10},
                {"ballScaleSpeed", 2},
                {"loseBallCountWhenCollision", 2},
                {"layerName", {8}}};
    }

    Mirel::SOCodes::Config& Config() { return Data().config; }

    // The effects manager with one template per kind, each an empty object named after its effect.
    Code::ParticleManager* AddParticleManager() {
        auto* manager = scene.CreateObject("Particles")->AddComponent<Code::ParticleManager>();
        manager->particles = {{Code::ParticleType::BalloonPop, platform::Resources::LoadPrefab("test/Pop")},
                              {Code::ParticleType::Explosion, platform::Resources::LoadPrefab("test/Explosion")},
                              {Code::ParticleType::BigEdxplosion, platform::Resources::LoadPrefab("test/BigExplosion")}};
        return manager;
    }

    // How many live objects of this name stand at the scene root (spawned effects).
    int CountRoots(const std::string& name) const {
        int n = 0;
        for (platform::Transform* r : scene.roots())
            if (r->gameObject().name == name && !r->gameObject().isDestroying()) ++n;
        return n;
    }

    // The player: a body that physics leaves in place (kinematic), a spawn point 1.6 ahead at
    // the character's height, and head and hand points.
    Code::PlayerController* AddPlayer(platform::Vector3 spawnPoint = {0, 0, 1.6f}) {
        WriteAsset("test/Player",
                   {{"name", "Player"},
                    {"components",
                     {{{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
                      {{"type", "CapsuleCollider"}, {"center", {0, 0.9, 0}}, {"radius", 0.35}, {"height", 1.8}},
                      {{"type", "Animator"}, {"controller", {{"asset", "anim/TestPlayer"}}}},
                      {{"type", "PlayerController"},
                       {"head", {{"ref", "Head"}}},
                       {"ballSpawnPoint", {{"ref", "SpawnPoint"}}},
                       {"ropePosition", {{"ref", "Hand"}}}},
                      {{"type", "RigidbodyMover"}}}},
                    {"children",
                     {{{"name", "Head"}, {"position", {0, 1.6, 0}}},
                      {{"name", "Hand"}, {"position", {0.3, 0.9, 0}}},
                      {{"name", "SpawnPoint"}, {"position", {spawnPoint.x, spawnPoint.y, spawnPoint.z}}}}}});
        platform::SceneObject* obj = platform::Resources::LoadPrefab("test/Player").Instantiate();
        player = obj->GetComponent<Code::PlayerController>();
        return player;
    }

    // The carrier with `places` free places one unit apart along x, following nothing yet.
    Code::Transporter* AddCarrier(int places = 8) {
        platform::SceneObject* obj = scene.CreateForBuild("Carrier", nullptr);
        carrier = obj->AddComponent<Code::Transporter>();
        for (int i = 0; i < places; ++i) carrier->localPositions.push_back({static_cast<float>(i), 0, 0});
        scene.FinishBuild(*obj);
        return carrier;
    }

    // One frame of `dt` in the loop's order; with `physics`, one fixed step of the same length.
    void Tick(float dt = 0.02f, bool physics = true) {
        platform::Time::BeginFrame(dt);
        platform::Touch::Update();
        if (physics) {
            platform::Time::BeginFixedStep();
            scene.RunFixedUpdate();
            platform::PhysicsWorld::Main().Step(scene, platform::Time::fixedDeltaTime());
            platform::Time::EndFixedStep();
        }
        scene.RunStartAndUpdate();
        platform::Tweens::Main().Update(platform::Time::deltaTime(), dt);
        scene.RunLateUpdate();
        scene.FlushDestroyed();
    }
    void Ticks(int n, float dt = 0.02f, bool physics = true) {
        for (int i = 0; i < n; ++i) Tick(dt, physics);
    }

    // Finger events as the touch library raises them.
    static platform::Finger MakeFinger(bool overGui = false) {
        platform::Finger f;
        f.isOverGui = overGui;
        f.set = true;
        return f;
    }
    void FingerDown(bool overGui = false) { platform::Touch::OnFingerDown.Raise(MakeFinger(overGui)); }
    void FingerUpdate() { platform::Touch::OnFingerUpdate.Raise(MakeFinger()); }
    void FingerUp(bool overGui = false) {
        platform::Finger f = MakeFinger(overGui);
        f.set = false;
        f.lastSet = true;
        platform::Touch::OnFingerUp.Raise(f);
    }

    void StartPlay() { Mirel::MirelEvents::StartGame(Mirel::DataContainer()); }

    Code::PlayerController* player = nullptr;
    Code::Transporter* carrier = nullptr;
};

}  // namespace bt_test
