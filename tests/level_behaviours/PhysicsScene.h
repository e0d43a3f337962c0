#pragma once
// A level-behaviour scene with the physics world: every Step runs FixedUpdate and then one
// world step, and bodies are made weightless unless a test wants gravity.
#include "BehaviourScene.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/SceneObject.h"

namespace bt_test {

class PhysicsScene : public BehaviourScene {
protected:
    void SetUp() override {
        BehaviourScene::SetUp();
        platform::PhysicsWorld::Main().Reset();
    }
    void TearDown() override {
        BehaviourScene::TearDown();
        platform::PhysicsWorld::Main().Reset();
    }
    void AfterFixedUpdate() override { platform::PhysicsWorld::Main().Step(scene, platform::Time::fixedDeltaTime()); }

    // A free sphere body (radius 0.25, no gravity, no drag) at `position` on `layer`.
    platform::Rigidbody* Body(const char* name, platform::Vector3 position, float mass = 1, int layer = 0) {
        platform::SceneObject* o = scene.CreateObject(name);
        o->layer = layer;
        o->transform().setPosition(position);
        o->AddComponent<platform::SphereCollider>()->radius = 0.25f;
        auto* rb = o->AddComponent<platform::Rigidbody>();
        rb->setMass(mass);
        rb->setUseGravity(false);
        rb->setAngularDrag(0);
        return rb;
    }
};

inline void ExpectNear(platform::Vector3 got, platform::Vector3 want, float tolerance = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tolerance) << "got " << got << ", want " << want;
    EXPECT_NEAR(got.y, want.y, tolerance) << "got " << got << ", want " << want;
    EXPECT_NEAR(got.z, want.z, tolerance) << "got " << got << ", want " << want;
}

}  // namespace bt_test
