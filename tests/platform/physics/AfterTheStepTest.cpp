// Queries right after a step: what the step moved is where the step put it, and whatever code
// moved after the step (the body itself, what carries it, a part of it, a body riding it) is where
// the code put it.
#include <tuple>

#include "PhysicsFixture.h"

using namespace platform;
using platform::testing::PhysicsTest;

namespace {

// A holder at the origin carries a floating body at z 10 moving along +z at 5 m/s (0.1 m a step).
// The body's parts, each a unit box on a layer of its own, its near face seen by a ray along +z:
//   part    layer 12, a solid child 2 ahead of the body      (11.5 before the step)
//   sensor  layer 13, a trigger riding 1 behind the body     ( 8.5)
//   rider   layer 14, a kinematic body of its own, 4 ahead   (13.5), only where the ray looks for it
struct Rig {
    SceneObject* holder;
    SceneObject* body;
    SceneObject* part;
    SceneObject* sensor;
    SceneObject* rider;
};

struct AfterStepCase {
    const char* name;
    int layer;                   // what the ray looks for
    void (*change)(Rig&);        // code run between the step and the ray
    float distance;              // where the ray meets it
    float again;                 // and after one more step and the same change
    Vector3 from{};              // where the ray starts (it goes along +z)
};

float Ray(int layer, Vector3 from = {}) {
    RaycastHit hit;
    if (!Physics::Raycast(from, Vector3::forward(), hit, 100, 1 << layer, QueryTriggerInteraction::Collide))
        return -1;
    return hit.distance;
}

// Each case runs as the first query after the step, and after a query on a layer nothing is on.
class AfterTheStep : public PhysicsTest, public ::testing::WithParamInterface<std::tuple<AfterStepCase, bool>> {
protected:
    const AfterStepCase& Case() const { return std::get<0>(GetParam()); }
    // The ray, after the query that meets nothing when the case asks for one.
    float Look() const {
        if (std::get<1>(GetParam())) Ray(kNobodysLayer);
        return Ray(Case().layer, Case().from);
    }
    static constexpr int kNobodysLayer = 20;
    SceneObject* Part(const char* name, Transform* parent, int layer, float z) {
        SceneObject* o = scene.CreateObject(name, parent);
        o->layer = layer;
        o->transform().setLocalPosition({0, 0, z});
        o->AddComponent<BoxCollider>();
        return o;
    }
    Rig Build(bool withRider) {
        Rig r{};
        r.holder = scene.CreateObject("holder");
        r.body = scene.CreateObject("body", &r.holder->transform());
        r.body->transform().setLocalPosition({0, 0, 10});
        auto* rb = r.body->AddComponent<Rigidbody>();
        rb->setUseGravity(false);
        rb->setAngularDrag(0);
        rb->setVelocity({0, 0, 5});
        r.part = Part("part", &r.body->transform(), 12, 2);
        r.sensor = Part("sensor", &r.body->transform(), 13, -1);
        r.sensor->GetComponent<BoxCollider>()->isTrigger = true;
        if (!withRider) return r;
        r.rider = Part("rider", &r.body->transform(), 14, 4);
        r.rider->AddComponent<Rigidbody>()->setIsKinematic(true);
        return r;
    }
};

TEST_P(AfterTheStep, TheRaySeesItWhereTheStepOrTheCodeLastPutIt) {
    Rig rig = Build(Case().layer == 14);
    Step();
    ASSERT_NEAR(Ray(12), 11.6f, 1e-3f) << "the first step carries the body 0.1 along";
    Step();
    Case().change(rig);
    EXPECT_NEAR(Look(), Case().distance, 1e-3f);
    // And once more after another step, so the first query's view is not what the step keeps.
    Step();
    Case().change(rig);
    EXPECT_NEAR(Look(), Case().again, 1e-3f);
}

void Nothing(Rig&) {}

INSTANTIATE_TEST_SUITE_P(
    Queries, AfterTheStep,
    ::testing::Combine(::testing::Values(
        AfterStepCase{"NothingMovedThePart", 12, Nothing, 11.7f, 11.8f},
        AfterStepCase{"NothingMovedTheSensor", 13, Nothing, 8.7f, 8.8f},
        AfterStepCase{"NothingMovedTheRider", 14, Nothing, 13.7f, 13.8f},
        AfterStepCase{"BodyTeleported", 12,
                      [](Rig& r) { r.body->transform().setPosition({0, 0, 20}); }, 21.5f, 21.5f},
        AfterStepCase{"BodyTeleportedAside", 12,
                      [](Rig& r) { r.body->transform().setPosition({3, 0, 20}); }, 21.5f, 21.5f, {3, 0, 0}},
        AfterStepCase{"BodyTeleportedWithItsSensor", 13,
                      [](Rig& r) { r.body->transform().setPosition({0, 0, 20}); }, 18.5f, 18.5f},
        AfterStepCase{"BodyTeleportedWithItsRider", 14,
                      [](Rig& r) { r.body->transform().setPosition({0, 0, 20}); }, 23.5f, 23.5f},
        AfterStepCase{"HolderMovedByAMover", 12,
                      [](Rig& r) {
                          Vector3 at = r.body->transform().position();
                          r.holder->transform().Translate({0, 0, 30 - at.z}, Space::World);
                      },
                      31.5f, 31.5f},
        AfterStepCase{"HolderMovedCarryingTheRider", 14,
                      [](Rig& r) {
                          Vector3 at = r.body->transform().position();
                          r.holder->transform().Translate({0, 0, 30 - at.z}, Space::World);
                      },
                      33.5f, 33.5f},
        AfterStepCase{"PartMovedWithinTheBody", 12,
                      [](Rig& r) { r.part->transform().setPosition({0, 0, 40}); }, 39.5f, 39.5f},
        AfterStepCase{"RiderMovedAsAKinematicBody", 14,
                      [](Rig& r) { r.rider->transform().setPosition({0, 0, 17}); }, 16.5f, 16.5f}),
                       ::testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "AfterABlindQuery" : "");
    });

// A holder that code moves along +z every frame, like an animated limb, with a child below it.
// What lies below the holder changes by one of these between two moves; the ray along +z must
// then see the box where the holder's last move put it, where it was left, or not at all.
constexpr int kBelowLayer = 12;
enum class Start { NoBox, Below, Aside };  // the box, on an object of its own: under the child, or apart
enum class After { Follows, Stays, Gone };

struct BelowCase {
    const char* name;
    Start start;
    void (*change)(Scene&, SceneObject& child, SceneObject*& box);
    After after;
};

class WhatLiesBelowAMovedTransform : public PhysicsTest, public ::testing::WithParamInterface<BelowCase> {};

TEST_P(WhatLiesBelowAMovedTransform, TheRaySeesTheBoxWhereTheLastMovePutIt) {
    const BelowCase& c = GetParam();
    SceneObject* holder = scene.CreateObject("holder");
    SceneObject* child = scene.CreateObject("child", &holder->transform());
    child->transform().setLocalPosition({0, 0, 1});
    SceneObject* box = nullptr;
    if (c.start != Start::NoBox) {
        box = scene.CreateObject("box", c.start == Start::Below ? &child->transform() : nullptr);
        box->layer = kBelowLayer;
        box->AddComponent<BoxCollider>();
        if (c.start == Start::Aside) box->transform().setPosition({5, 0, 0});  // out of the ray's way
    }
    float z = 10;
    auto moveAndLook = [&] {
        z += 1;
        holder->transform().setPosition({0, 0, z});
        return Ray(kBelowLayer);
    };
    Step();
    // Moved and looked at a few times, so whatever is known of the holder's subtree is known.
    for (int i = 0; i < 3; ++i) {
        float seen = moveAndLook();
        EXPECT_NEAR(seen, c.start == Start::Below ? z + 0.5f : -1, 1e-3f) << "move " << i;
        Step();
    }
    c.change(scene, *child, box);
    const float left = z + 0.5f;
    Step();
    for (int i = 0; i < 2; ++i) {
        float seen = moveAndLook();
        float want = c.after == After::Follows ? z + 0.5f : c.after == After::Stays ? left : -1;
        EXPECT_NEAR(seen, want, 1e-3f) << "move " << i << " after the change";
        Step();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Queries, WhatLiesBelowAMovedTransform,
    ::testing::Values(
        BelowCase{"ColliderAddedToTheChild", Start::NoBox,
                  [](Scene&, SceneObject& child, SceneObject*& box) {
                      child.layer = kBelowLayer;
                      child.AddComponent<BoxCollider>();
                      box = &child;
                  },
                  After::Follows},
        BelowCase{"NewObjectWithACollider", Start::NoBox,
                  [](Scene& scene, SceneObject& child, SceneObject*& box) {
                      box = scene.CreateObject("box", &child.transform());
                      box->layer = kBelowLayer;
                      box->AddComponent<BoxCollider>();
                  },
                  After::Follows},
        BelowCase{"BoxBroughtUnderTheChild", Start::Aside,
                  [](Scene&, SceneObject& child, SceneObject*& box) {
                      box->transform().SetParent(&child.transform(), false);
                      box->transform().setLocalPosition({0, 0, 0});
                  },
                  After::Follows},
        BelowCase{"BoxSwitchedOnAgain", Start::Below,
                  [](Scene&, SceneObject&, SceneObject*& box) {
                      box->GetComponent<BoxCollider>()->setEnabled(false);
                      box->GetComponent<BoxCollider>()->setEnabled(true);
                  },
                  After::Follows},
        BelowCase{"BoxTakenAway", Start::Below,
                  [](Scene&, SceneObject&, SceneObject*& box) { box->transform().SetParent(nullptr, true); },
                  After::Stays},
        BelowCase{"BoxSwitchedOff", Start::Below,
                  [](Scene&, SceneObject&, SceneObject*& box) { box->GetComponent<BoxCollider>()->setEnabled(false); },
                  After::Gone},
        BelowCase{"BoxDestroyed", Start::Below,
                  [](Scene& scene, SceneObject&, SceneObject*& box) { scene.Destroy(*box); },
                  After::Gone}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
