/*
 * Checks which bodies an explosion finds and how it pushes them, through the four forms of
 * Bomb::Explode and through the BombBehaviour component. The fixture sets six bodies around the
 * origin and runs one frame so that physics knows them. A test then sets off one blast and reads
 * the velocities straight away, before any further step. The static forms leave kinematic bodies
 * alone, while the component sets them loose.
 */
#include "enemies/Bomb.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "EnemyWorld.h"
#include "enemies/BombBehaviour.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace enemies_test {
namespace {

using platform::Ref;
using platform::Rigidbody;
using platform::Vector3;

// A radius of 2 takes in everything one unit from the origin and leaves out E at 3 and F at 10.
constexpr float kRadius = 2, kForce = 10;

// Bodies around the origin, weightless so that only the explosion moves them:
//   A (layer 0) and B (layer 3) one unit away on x, C with two colliders one unit away on z,
//   E whose only collider D sits on a child object inside the sphere, K kinematic above the
//   centre, and F far outside.
class BombTest : public EnemyWorld {
protected:
    void SetUp() override {
        EnemyWorld::SetUp();
        // The lists expected from the explosion name the bodies in the order in which they are
        // created here.
        A = Body("A", {1, 0, 0}, 0, 1);
        B = Body("B", {-1, 0, 0}, 3, 1);
        C = Body("C", {0, 0, 1}, 0, 2);
        E = Body("E", {0, 0, -3}, 0, 0);
        platform::SceneObject* d = scene.CreateObject("D", &E->transform());
        // D ends up at (0, 0, -1), well inside the sphere, while its body E stays outside at z =
        // -3.
        d->transform().setLocalPosition({0, 0, 2});
        d->AddComponent<platform::SphereCollider>()->radius = 0.2f;
        K = Body("K", {0, 1, 0}, 0, 1);
        K->setIsKinematic(true);
        F = Body("F", {10, 0, 0}, 0, 1);
        Frame();  // everyone joins the simulation
    }

    Rigidbody* Body(const char* name, Vector3 at, int layer, int colliders) {
        platform::SceneObject* o = scene.CreateObject(name);
        o->layer = layer;
        o->transform().setPosition(at);
        // All colliders of a body share one spot and size, so each of them earns the same push.
        // With a count of 0 the body has no collider of its own, as E needs.
        for (int i = 0; i < colliders; ++i) o->AddComponent<platform::SphereCollider>()->radius = 0.2f;
        auto* body = o->AddComponent<Rigidbody>();
        body->setUseGravity(false);
        return body;
    }
    std::vector<std::string> Names(const std::vector<Ref<Rigidbody>>& bodies) {
        std::vector<std::string> names;
        for (const auto& b : bodies) names.push_back(b->gameObject().name);
        return names;
    }

    // Plain pointers into the scene, which owns the bodies; no test here destroys one.
    Rigidbody *A, *B, *C, *E, *K, *F;
};

// The two flags together select one of the four overloads.
struct FormCase {
    const char* name;
    bool masked;  // layer 0 only
    bool listed;  // the forms with an out list
};
// GoogleTest finds this by argument lookup and prints the name instead of raw bytes when a case
// fails.
void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }

class BombFormTest : public BombTest, public ::testing::WithParamInterface<FormCase> {};

TEST_P(BombFormTest, PushesEveryBodyOnItsOwnCollidersObjectOncePerCollider) {
    const FormCase c = GetParam();
    const platform::LayerMask layer0 = platform::LayerMask::Of(0);
    std::vector<Ref<Rigidbody>> bodies{Ref<Rigidbody>(F)};  // stale contents are replaced
    // Exactly one of these four conditions holds for a case, so the velocities come from a single
    // blast.
    if (!c.masked && !c.listed) Code::Bomb::Explode({0, 0, 0}, kRadius, kForce, 0);
    if (c.masked && !c.listed) Code::Bomb::Explode({0, 0, 0}, kRadius, kForce, 0, layer0);
    if (!c.masked && c.listed) Code::Bomb::Explode({0, 0, 0}, kRadius, kForce, 0, bodies);
    if (c.masked && c.listed) Code::Bomb::Explode({0, 0, 0}, kRadius, kForce, 0, layer0, bodies);

    const Vector3 a = A->velocity(), cv = C->velocity();
    EXPECT_GT(a.x, 0.1f) << "pushed away from the centre";
    EXPECT_NEAR(a.y, 0, 1e-4f);
    EXPECT_GT(cv.z, 0.1f);
    // A and C are both one unit from the centre, so the second collider is the one difference
    // between them.
    EXPECT_NEAR(cv.z, 2 * a.x, 1e-3f) << "two colliders, two pushes";
    if (c.masked)
        EXPECT_EQ(B->velocity(), Vector3(0, 0, 0)) << "another layer";
    else
        EXPECT_NEAR(B->velocity().x, -a.x, 1e-4f);
    EXPECT_EQ(E->velocity(), Vector3(0, 0, 0)) << "a collider on a child of its body does not count";
    EXPECT_EQ(F->velocity(), Vector3(0, 0, 0)) << "outside the sphere";
    EXPECT_TRUE(K->isKinematic()) << "kinematic bodies are left as they are";
    EXPECT_EQ(K->velocity(), Vector3(0, 0, 0));

    if (c.listed) {
        // The list has an entry for each collider found, so C appears twice. K is listed although
        // it is not pushed, and the mask drops B on layer 3.
        const std::vector<std::string> expected =
            c.masked ? std::vector<std::string>{"A", "C", "C", "K"} : std::vector<std::string>{"A", "B", "C", "C", "K"};
        EXPECT_EQ(Names(bodies), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, BombFormTest,
                         ::testing::Values(FormCase{"AllLayers", false, false}, FormCase{"Masked", true, false},
                                           FormCase{"AllLayersListed", false, true}, FormCase{"MaskedListed", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BombTest, NothingInTheSphereGivesAnEmptyList) {
    std::vector<Ref<Rigidbody>> bodies{Ref<Rigidbody>(A)};
    // The centre is 50 units up, far from all bodies; the list starts with A in it to show that it
    // is emptied and not just left alone.
    Code::Bomb::Explode({0, 50, 0}, kRadius, kForce, 0, bodies);
    EXPECT_TRUE(bodies.empty());
}

// The empty mask matches no layer, so even K, which this component would otherwise set loose,
// stays kinematic.
TEST_F(BombTest, ABombBehaviourWithItsDefaultEmptyMaskMovesNothing) {
    auto* bomb = scene.CreateObject("Bomb")->AddComponent<Code::BombBehaviour>();
    bomb->Explode();
    for (Rigidbody* b : {A, B, C, E, K, F}) EXPECT_EQ(b->velocity(), Vector3(0, 0, 0)) << b->gameObject().name;
    EXPECT_TRUE(K->isKinematic());
}

TEST_F(BombTest, ABombBehaviourExplodesWhereItIsNowAndSetsKinematicBodiesLoose) {
    platform::SceneObject* o = scene.CreateObject("Bomb");
    o->transform().setPosition({40, 0, 0});
    auto* bomb = o->AddComponent<Code::BombBehaviour>();
    bomb->layerMask = platform::LayerMask::Everything();
    bomb->radius = kRadius;
    // Moved after the component was added: a position remembered from (40, 0, 0) would reach none
    // of the bodies.
    o->transform().setPosition({0, 0, 0});
    bomb->Explode();

    // K must lose its kinematic state before the push, or the force would not move it. It is
    // straight above the centre, so it goes up.
    EXPECT_FALSE(K->isKinematic());
    EXPECT_GT(K->velocity().y, 0.1f) << "the kinematic body flies up, away from the bomb";
    EXPECT_GT(A->velocity().x, 0.1f);
    EXPECT_LT(B->velocity().x, -0.1f);
    EXPECT_EQ(F->velocity(), Vector3(0, 0, 0));
    Run(0.2f);
    // K started at y = 1 and is weightless, so the push carries it on with nothing pulling it
    // back.
    EXPECT_GT(K->transform().position().y, 1.1f);
}

}  // namespace
}  // namespace enemies_test
