#pragma once
// A scene with the main physics world reset, helpers to build bodies and ground, and a
// component that records every contact moment it receives.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/SpringJoint.h"
#include "platform/scene/Scene.h"

namespace platform::testing {

// Writes "label.Moment(other object)" for each contact moment into `log`.
class ContactRecorder : public Component {
public:
    ContactRecorder(std::vector<std::string>* log, std::string label) : log_(log), label_(std::move(label)) {}
    std::function<void(const Collision&)> onCollisionEnter;
    std::function<void(Collider&)> onTriggerEnter;
    std::vector<Collision> enters;  // what OnCollisionEnter was told

    void OnCollisionEnter(const Collision& c) override {
        Note("CollisionEnter", c.gameObject().name);
        enters.push_back(c);
        if (onCollisionEnter) onCollisionEnter(c);
    }
    void OnCollisionExit(const Collision& c) override { Note("CollisionExit", c.gameObject().name); }
    void OnTriggerEnter(Collider& other) override {
        Note("TriggerEnter", other.gameObject().name);
        if (onTriggerEnter) onTriggerEnter(other);
    }
    void OnTriggerExit(Collider& other) override { Note("TriggerExit", other.gameObject().name); }

private:
    void Note(const char* moment, const std::string& other) { log_->push_back(label_ + "." + moment + "(" + other + ")"); }
    std::vector<std::string>* log_;
    std::string label_;
};

class PhysicsTest : public ::testing::Test {
protected:
    static constexpr float kDt = 0.02f;

    void SetUp() override {
        PhysicsWorld::Main().Reset();
        RestoreSettings();
        Scene::SetActive(&scene);
    }
    void TearDown() override {
        scene.Clear();
        Scene::SetActive(nullptr);
        PhysicsWorld::Main().Reset();
        RestoreSettings();
    }
    static void RestoreSettings() {
        PhysicsSettings::setGravity({0, -9.81f, 0});
        Physics::ResetLayerCollisionMatrix();
        Physics::setQueriesHitTriggers(true);
    }

    // One fixed step as the frame loop runs it, and the end-of-frame flush.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            scene.RunFixedUpdate();
            PhysicsWorld::Main().Step(scene, kDt);
            scene.FlushDestroyed();
        }
    }

    // A static box whose top face is at y = 0.
    SceneObject* Ground(std::string name = "ground", float width = 40) {
        SceneObject* g = scene.CreateObject(std::move(name));
        g->transform().setPosition({0, -0.5f, 0});
        g->AddComponent<BoxCollider>()->size = {width, 1, width};
        return g;
    }
    SceneObject* Ball(std::string name, Vector3 at, float radius = 0.5f, float mass = 1) {
        SceneObject* b = scene.CreateObject(std::move(name));
        b->transform().setPosition(at);
        b->AddComponent<SphereCollider>()->radius = radius;
        b->AddComponent<Rigidbody>()->setMass(mass);
        return b;
    }
    // A dynamic body with no gravity and no drag, to measure pushes.
    Rigidbody* FloatingBody(Vector3 at, float mass) {
        SceneObject* o = Ball("floating", at, 0.5f, mass);
        auto* rb = o->GetComponent<Rigidbody>();
        rb->setUseGravity(false);
        rb->setAngularDrag(0);
        return rb;
    }
    ContactRecorder* Record(SceneObject* o, std::string label) { return o->AddComponent<ContactRecorder>(&log, std::move(label)); }
    long Count(const std::string& entry) const { return std::count(log.begin(), log.end(), entry); }

    Scene scene;
    std::vector<std::string> log;
};

}  // namespace platform::testing
