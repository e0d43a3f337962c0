// Cost of one physics step for 200 balls dropped on a box ground: through our layer (sync,
// step, write-back to Transforms, contact diffing) and through raw Bullet alone, so the
// layer's overhead shows. The balls are dropped again every 150 steps (3 s) so that most
// steps see falling, landing and rolling bodies rather than sleeping ones.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Scene.h"

namespace {

constexpr int kBalls = 200;
constexpr int kStepsPerDrop = 150;
constexpr float kDt = 0.02f;

// Ten rows of twenty, one unit apart, half a unit of height between neighbours.
platform::Vector3 DropPoint(int i) {
    // The integer division i / 20 picks the row and i % 20 the place in it, while the height
    // climbs through seven levels from 1 to 4. Ball 27 starts at x = 7 - 10 = -3, y = 1 + 0.5 * 6
    // = 4, z = 1 - 5 = -4.
    return {static_cast<float>(i % 20) - 10.0f, 1.0f + 0.5f * static_cast<float>(i % 7), static_cast<float>(i / 20) - 5.0f};
}

struct LayerScene {
    platform::Scene scene;
    std::vector<platform::SceneObject*> balls;
    LayerScene() {
        // The physics world is shared by the whole process, so it is reset before the scene is
        // filled and again in the destructor.
        platform::PhysicsWorld::Main().Reset();
        auto* ground = scene.CreateObject("ground");
        ground->transform().setPosition({0, -0.5f, 0});
        ground->AddComponent<platform::BoxCollider>()->size = {60, 1, 60};
        for (int i = 0; i < kBalls; ++i) {
            auto* b = scene.CreateObject("ball");
            b->transform().setPosition(DropPoint(i));
            b->AddComponent<platform::SphereCollider>()->radius = 0.4f;
            b->AddComponent<platform::Rigidbody>();
            balls.push_back(b);
        }
    }
    ~LayerScene() {
        // The scene member is destroyed only after this body has run, so without Clear the balls
        // would outlive the reset below.
        scene.Clear();
        platform::PhysicsWorld::Main().Reset();
    }
    void Drop() {
        for (int i = 0; i < kBalls; ++i) {
            balls[i]->transform().setPosition(DropPoint(i));
            // Moving a ball does not stop it: the speed of the last fall has to be zeroed, or
            // drops would differ.
            balls[i]->GetComponent<platform::Rigidbody>()->setVelocity({});
            balls[i]->GetComponent<platform::Rigidbody>()->setAngularVelocity({});
        }
    }
};

void BM_StepThroughOurLayer(benchmark::State& state) {
    LayerScene s;
    bool scaleEveryStep = state.range(0) != 0;
    int step = 0;
    for (auto _ : state) {
        // The constructor has already placed the balls, so the first new drop comes before step
        // 150.
        if (++step % kStepsPerDrop == 0) {
            state.PauseTiming();
            s.Drop();
            state.ResumeTiming();
        }
        if (scaleEveryStep) {
            // What the game does to the charged ball, here to every ball: resize the shape each step.
            float scale = 1.0f + 0.1f * static_cast<float>(step % 10) / 10.0f;
            // The scale runs from 1.0 to 1.09 over ten steps and then falls back, so it differs
            // from the previous step's each time.
            for (auto* b : s.balls) b->transform().setLocalScale({scale, scale, scale});
        }
        platform::PhysicsWorld::Main().Step(s.scene, kDt);
    }
    state.SetItemsProcessed(state.iterations() * kBalls);
}
BENCHMARK(BM_StepThroughOurLayer)->Arg(0)->Arg(1)->ArgName("scaleEveryStep")->Unit(benchmark::kMicrosecond);

struct RawScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // The world keeps pointers to the four members above, so they must be declared before it: they
    // are built first and destroyed last.
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Bullet takes half extents: this is a box of 60 by 1 by 60, and with its centre at y = -0.5
    // its top lies at 0.
    btBoxShape groundShape{btVector3(30, 0.5f, 30)};
    btSphereShape ballShape{0.4f};
    std::unique_ptr<btRigidBody> ground;
    std::vector<std::unique_ptr<btRigidBody>> balls;

    RawScene() {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Mass 0 makes the body static. The null motion state means Bullet has no transforms to
        // write back.
        btRigidBody::btRigidBodyConstructionInfo g(0, nullptr, &groundShape);
        g.m_friction = 0.6f;
        ground = std::make_unique<btRigidBody>(g);
        ground->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        world.addRigidBody(ground.get());
        btVector3 inertia;
        ballShape.calculateLocalInertia(1, inertia);
        for (int i = 0; i < kBalls; ++i) {
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &ballShape, inertia);
            info.m_friction = 0.6f;
            info.m_rollingFriction = 0.05f;
            info.m_spinningFriction = 0.05f;
            // Bullet multiplies spin by (1 - damping)^dt, and 1 - 0.0488 is about e^-0.05, the
            // decay over one second.
            info.m_angularDamping = 0.0488f;  // what our layer makes of the default angular drag 0.05
            auto b = std::make_unique<btRigidBody>(info);
            b->setSleepingThresholds(0.1f, 0.15f);
            world.addRigidBody(b.get());
            balls.push_back(std::move(b));
        }
        // The bodies were all created at the origin, overlapping, so they must be spread out
        // before the first step.
        Drop();
    }
    ~RawScene() {
        // The world holds plain pointers, so bodies leave it before their owners free them.
        for (auto& b : balls) world.removeRigidBody(b.get());
        world.removeRigidBody(ground.get());
    }
    void Drop() {
        for (int i = 0; i < kBalls; ++i) {
            platform::Vector3 p = DropPoint(i);
            btTransform t(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
            balls[i]->setWorldTransform(t);
            // setWorldTransform leaves this second copy at the old place, so it is moved too.
            balls[i]->setInterpolationWorldTransform(t);
            balls[i]->setLinearVelocity(btVector3(0, 0, 0));
            balls[i]->setAngularVelocity(btVector3(0, 0, 0));
            // Bullet does not move sleeping bodies, and setting a velocity does not wake them: a
            // ball that had dozed off would hang at its drop point.
            balls[i]->activate(true);
        }
    }
};

void BM_StepRawBullet(benchmark::State& state) {
    RawScene s;
    int step = 0;
    for (auto _ : state) {
        if (++step % kStepsPerDrop == 0) {
            state.PauseTiming();
            s.Drop();
            state.ResumeTiming();
        }
        // With 0 substeps Bullet takes exactly one step of kDt, with no time carried over between
        // calls.
        s.world.stepSimulation(kDt, 0, kDt);
    }
    state.SetItemsProcessed(state.iterations() * kBalls);
}
BENCHMARK(BM_StepRawBullet)->Unit(benchmark::kMicrosecond);

}  // namespace
