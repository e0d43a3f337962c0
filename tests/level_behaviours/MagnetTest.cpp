/*
 * Covers two ways of pulling bodies: the component that pulls while rendered frames run, and the
 * helper whose Grab pulls at the moment it is called. The component tests share one order of
 * calls: place the bodies, run Frame so that the pull is applied, then Step so that the physics
 * world turns it into velocity. The result is compared with Pulled, which works out the same
 * velocity by hand. The helper's test reads velocities straight after each call, without a step.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PhysicsScene.h"
#include "level_behaviours/Magnet.h"
#include "level_behaviours/MagnetGrab.h"
#include "game/register_game_types.h"
#include "level_behaviours/CollisionTrigger.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Vicinity.h"

using bt_test::ExpectNear;
using platform::Rigidbody;
using platform::Vector3;

namespace {

// Layer numbers, not masks; LayerMask::Of turns them into one. The authored pad further down
// spells layer 3 out in its JSON, so a new value for kMetal has to be repeated there.
constexpr int kMetal = 3;
constexpr int kWood = 4;

// A magnet at (0, 1, 0), radius 2, strength 2, pulling layer kMetal.
class Magnets : public bt_test::PhysicsScene {
protected:
    void SetUp() override {
        // Resets the physics world, so it has to come before the magnet is made.
        PhysicsScene::SetUp();
        platform::SceneObject* o = scene.CreateObject("Magnet");
        o->transform().setPosition(centre);
        magnet = o->AddComponent<Code::Utils::Magnet>();
        // Only the mask is set. Radius and strength stay at the component's defaults, and the
        // expected velocities rest on both being 2.
        magnet->layerMask = platform::LayerMask::Of(kMetal);
    }
    // The velocity one pull of `strength` gives a body of `mass` at `p` over one step.
    Vector3 Pulled(Vector3 p, float strength, float mass = 1) const { return (centre - p) * (strength / mass * 0.02f); }

    const Vector3 centre{0, 1, 0};
    Code::Utils::Magnet* magnet = nullptr;
};

TEST_F(Magnets, PullsBodiesOnItsLayersTowardTheCentreHarderWithDistance) {
    struct Case {
        const char* what;
        Vector3 position;
        int layer;
        float mass;
        bool pulled;
    };
    const std::vector<Case> cases = {
        // Spread out so that no two bodies touch.
        {"near", {0.6f, 1, 0}, kMetal, 1, true},
        {"far, heavy", {0, 1, -1.5f}, kMetal, 2, true},
        {"diagonal", {1, 2, 0}, kMetal, 1, true},
        {"at the centre", {0, 1, 0}, kMetal, 1, false},
        {"outside the radius", {0, 4, 0}, kMetal, 1, false},
        {"other layer", {-1, 1, 0}, kWood, 1, false},
    };
    std::vector<Rigidbody*> bodies;
    // Keeps bodies in the order of cases, so that one index serves both in the check below.
    for (const Case& c : cases) bodies.push_back(Body(c.what, c.position, c.mass, c.layer));
    Frame(0.016f);
    Step();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        // For "near" the offset to the centre is (-0.6, 0, 0) and the factor 2 / 1 * 0.02 = 0.04,
        // giving (-0.024, 0, 0). For "far, heavy" mass 2 halves the factor to 0.02, and 1.5 units
        // give 0.03 along z.
        ExpectNear(bodies[i]->velocity(), cases[i].pulled ? Pulled(cases[i].position, 2, cases[i].mass) : Vector3::zero());
    }
}

TEST_F(Magnets, TheDefaultEmptyMaskPullsNothing) {
    // Reads the mask from a freshly built component to undo what SetUp chose. The ball is 1 unit
    // from the centre, well in reach, so only the mask can hold the pull back.
    magnet->layerMask = Code::Utils::Magnet().layerMask;
    Rigidbody* rb = Body("Ball", {1, 1, 0}, 1, 0);
    Frame(0.016f);
    Step();
    ExpectNear(rb->velocity(), Vector3::zero());
}

TEST_F(Magnets, CountsCollidersOnTheBodysOwnObjectOnly) {
    // Two colliders on the body's own object: pulled twice.
    Rigidbody* twice = Body("Dumbbell", {1, 1, 0}, 1, kMetal);
    twice->gameObject().AddComponent<platform::BoxCollider>()->size = {0.2f, 0.2f, 0.2f};
    // A compound: the body's collider sits on a child object inside the sphere, the body's own
    // object far outside it.
    platform::SceneObject* parent = scene.CreateObject("Crane");
    parent->transform().setPosition({0, 10, 0});
    auto* parentRb = parent->AddComponent<Rigidbody>();
    // With gravity on, the step would give the crane a velocity of its own and the zero check
    // would fail.
    parentRb->setUseGravity(false);
    platform::SceneObject* hook = scene.CreateObject("Hook", &parent->transform());
    hook->layer = kMetal;
    // In world space this is 0.5 from the magnet's centre, while the crane's own object is 9 away.
    hook->transform().setPosition({0, 0.5f, 0});
    hook->AddComponent<platform::SphereCollider>()->radius = 0.25f;
    Frame(0.016f);
    Step();
    // One pull over 1 unit is 0.04, so two colliders make 0.08 toward the centre.
    ExpectNear(twice->velocity(), Pulled({1, 1, 0}, 2) * 2);
    ExpectNear(parentRb->velocity(), Vector3::zero());
}

TEST_F(Magnets, RunsOncePerRenderedFrame) {
    Rigidbody* rb = Body("Ball", {1, 1, 0}, 1, kMetal);
    Steps(3);
    ExpectNear(rb->velocity(), Vector3::zero());
    Frame(0.016f);
    Frame(0.016f);
    // Both frames' pulls wait for this one step and add up to 0.08.
    Step();
    ExpectNear(rb->velocity(), Pulled({1, 1, 0}, 2) * 2);
}

// Resting while its piece of the level is dormant loses no pull: the piece dozes off only while
// no moving body is within the magnet's radius.
TEST_F(Magnets, AsAFarPieceOfALevelItDozesOffOnlyWithNothingToPull) {
    platform::SceneObject* level = scene.CreateObject("Level");
    magnet->transform().SetParent(&level->transform(), true);
    scene.AddDormantUnits(*level);
    platform::Vicinity::ClearSpots();
    platform::Vicinity::Set({0, 0, 1000}, 10);  // play far away
    Rigidbody* rb = Body("Ball", {1, 1, 0}, 1, kMetal);
    Step();
    Frame(0.016f);
    EXPECT_EQ(scene.dormantUnitCount(), 0u) << "a body within its radius keeps it awake";
    Step();
    // Exactly one pull, 0.04: the earlier Step came before any frame and so added none.
    ExpectNear(rb->velocity(), Pulled({1, 1, 0}, 2));
    scene.Destroy(rb->gameObject());
    Frame(0.016f);
    Step();
    Frame(0.016f);
    EXPECT_EQ(scene.dormantUnitCount(), 1u) << "with nothing to pull it dozes off";
    // The vicinity is static and outlives this scene, so it is emptied for the tests that follow.
    platform::Vicinity::Clear();
}

using GrabHelper = Magnets;

TEST_F(GrabHelper, AllFourFormsPullAndTheListingFormsReturnThePulledBodies) {
    magnet->gameObject().SetActive(false);  // only the helper pulls here
    Rigidbody* metal = Body("Metal", {0.5f, 1, 0}, 1, kMetal);
    Rigidbody* wood = Body("Wood", {0, 1, 0.5f}, 1, kWood);
    // No Step runs in this test, so the world is synced by hand before the helper looks for bodies
    // in it.
    platform::PhysicsWorld::Main().Sync();
    ::Magnet grab;
    grab.forceMode = platform::ForceMode::VelocityChange;  // so each pull reads directly as velocity
    // Each pull is worth 0.5 * 3 = 1.5 toward the centre. Velocities are never reset between the
    // forms, so the checks count pulls so far.
    const Vector3 metalPull = (centre - Vector3{0.5f, 1, 0}) * 3;
    const Vector3 woodPull = (centre - Vector3{0, 1, 0.5f}) * 3;

    grab.Grab(centre, 2, 3);  // form 1: every layer
    ExpectNear(metal->velocity(), metalPull);
    ExpectNear(wood->velocity(), woodPull);

    grab.Grab(centre, 2, 3, platform::LayerMask::Of(kWood));  // form 2: wood only
    ExpectNear(metal->velocity(), metalPull);
    ExpectNear(wood->velocity(), woodPull * 2);

    std::vector<Rigidbody*> pulled{metal};  // stale content is replaced
    grab.Grab(centre, 2, 3, pulled);  // form 3
    EXPECT_EQ(pulled, (std::vector<Rigidbody*>{metal, wood}));

    grab.Grab(centre, 2, 3, platform::LayerMask::Of(kMetal), pulled);  // form 4
    EXPECT_EQ(pulled, (std::vector<Rigidbody*>{metal}));
    // The metal sphere is 0.5 away with radius 0.25, so its nearest point is still 0.25 out,
    // beyond a reach of 0.1.
    grab.Grab(centre, 0.1f, 3, platform::LayerMask::Of(kMetal), pulled);  // nothing in reach
    EXPECT_TRUE(pulled.empty());
    // Metal was pulled by forms 1, 3 and 4, wood by forms 1, 2 and 3.
    ExpectNear(metal->velocity(), metalPull * 3);
    ExpectNear(wood->velocity(), woodPull * 3);
}

TEST_F(Magnets, AnAuthoredGrabPullsTowardTheGivenPoint) {
    // The type names in the JSON are looked up when the prefab is instantiated, so registration
    // comes first.
    RegisterGameTypes(platform::Registry::Global());
    auto data = std::make_shared<platform::TemplateData>();
    data->path = data->file = "Pad";
    data->root = nlohmann::json::parse(R"({
      "name": "Pad", "position": [5, 0, 0],
      "components": [
        {"type": "Magnet", "layerMask": [3], "radius": 3, "force": 2},
        {"type": "CollisionTrigger", "compareTag": "Ball", "collisionEvents": {
          "collisionEnter": [{"target": {"ref": "", "component": "Magnet"}, "method": "Grab", "arg": [0, 1, 2]}]}}]
    })");
    platform::SceneObject* pad = platform::Prefab(data).Instantiate(scene);
    Rigidbody* body = Body("near the point", {0, 1, 0.5f}, 1, kMetal);
    pad->GetComponent<Code::Utils::CollisionTrigger>()->collisionEvents.collisionEnter.Invoke();
    Step();
    // The point (0, 1, 2) is 1.5 ahead of the body, so it gains 1.5 * 0.04 = 0.06 along z. No
    // Frame runs, so the fixture's magnet, though in reach, adds nothing.
    ExpectNear(body->velocity(), (Vector3{0, 1, 2} - Vector3{0, 1, 0.5f}) * (2 * 0.02f));
}

}  // namespace
