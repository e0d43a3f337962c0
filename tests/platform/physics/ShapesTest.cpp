/*
 * Checks that the simulated shapes of box, sphere and capsule colliders follow their authored
 * fields and the object's scale, judged by the height at which a dropped object comes to rest.
 * Each case supplies a builder that scales the object and adds the collider; the test then adds
 * the body, lets it fall and compares heights. The last test changes sizes while the simulation
 * runs.
 */
#include <functional>

#include "PhysicsFixture.h"

using namespace platform;
using platform::testing::PhysicsTest;

namespace {

struct ShapeCase {
    const char* name;
    std::function<void(SceneObject&)> build;  // adds the collider (and scales the object)
    float restingHeight;                      // of the object's origin, upright on the ground
};

class Shapes : public PhysicsTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(Shapes, RestAtTheHeightTheirScaledSizeGives) {
    Ground();
    SceneObject* o = scene.CreateObject("shape");
    o->transform().setPosition({0, 4, 0});
    GetParam().build(*o);
    // Rotation is frozen because a tall box or a standing capsule that tipped over would rest at
    // another height.
    o->AddComponent<Rigidbody>()->setConstraints(RigidbodyConstraints::FreezeRotation);
    Step(200);
    EXPECT_NEAR(o->transform().position().y, GetParam().restingHeight, 0.03f);
}

template <class C>
std::function<void(SceneObject&)> With(std::function<void(C&)> set, Vector3 scale = {1, 1, 1}) {
    // Holds its own copies of the setter and the scale, as it runs after With has returned.
    return [set, scale](SceneObject& o) {
        o.transform().setLocalScale(scale);
        set(*o.AddComponent<C>());
    };
}

// The origin rests at half the scaled height minus the scaled centre offset: for the last case 1 *
// 2 / 2 + 1 * 2 = 3. A capsule's height includes its caps, so 3 stands at 1.5, and a height below
// the diameter acts as a sphere.
INSTANTIATE_TEST_SUITE_P(
    Colliders, Shapes,
    ::testing::Values(
        ShapeCase{"TallBox", With<BoxCollider>([](BoxCollider& c) { c.size = {1, 2, 1}; }), 1.0f},
        ShapeCase{"StretchedBox", With<BoxCollider>([](BoxCollider&) {}, {1, 3, 1}), 1.5f},
        ShapeCase{"SphereBelowItsOrigin", With<SphereCollider>([](SphereCollider& c) { c.center = {0, -1, 0}; }), 1.5f},
        ShapeCase{"StandingCapsule", With<CapsuleCollider>([](CapsuleCollider& c) { c.height = 3; }), 1.5f},
        ShapeCase{"LyingCapsule", With<CapsuleCollider>([](CapsuleCollider& c) {
                      c.height = 3;
                      c.direction = CapsuleDirection::X;
                  }), 0.5f},
        ShapeCase{"CapsuleShorterThanItsCaps", With<CapsuleCollider>([](CapsuleCollider& c) { c.height = 0.5f; }), 0.5f},
        // Radius scales with the wider of the two other axes: 0.5 * 2 lying along z.
        ShapeCase{"ScaledLyingCapsule", With<CapsuleCollider>([](CapsuleCollider& c) { c.direction = CapsuleDirection::Z; },
                                                              {2, 1, 1}),
                  1.0f},
        ShapeCase{"CenterScalesWithTheObject", With<BoxCollider>([](BoxCollider& c) { c.center = {0, -1, 0}; }, {1, 2, 1}),
                  3.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Shapes, ChangingAuthoredSizesAtRunTimeTakesEffect) {
    Ground();
    SceneObject* o = Ball("ball", {0, 0.5f, 0});
    Step(30);
    o->GetComponent<SphereCollider>()->radius = 1.0f;
    Step(60);
    EXPECT_NEAR(o->transform().position().y, 1.0f, 0.03f);
    SceneObject* crate = scene.CreateObject("crate");
    crate->transform().setPosition({4, 0.5f, 0});
    auto* box = crate->AddComponent<BoxCollider>();
    crate->AddComponent<Rigidbody>();
    Step(30);
    box->size = {1, 3, 1};
    // Lifted together with the growth, so the taller box does not start inside the ground; with
    // the old size it would drop to 0.5.
    crate->transform().setPosition({4, 1.5f, 0});
    Step(60);
    EXPECT_NEAR(crate->transform().position().y, 1.5f, 0.03f);
}

}  // namespace
