#include <optional>

#include "PhysicsFixture.h"

using namespace platform;
using platform::testing::PhysicsTest;

namespace {

// Along +z from the origin: a box on layer 8 at z = 5, a trigger on layer 10 at z = 3 and a box
// on layer 9 at z = 10, all unit boxes.
class Queries : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        near = Box("near", 8, 5);
        zone = Box("zone", 10, 3);
        zone->GetComponent<BoxCollider>()->isTrigger = true;
        far = Box("far", 9, 10);
    }
    SceneObject* Box(const char* name, int layer, float z) {
        SceneObject* o = scene.CreateObject(name);
        o->layer = layer;
        o->transform().setPosition({0, 0, z});
        o->AddComponent<BoxCollider>();
        return o;
    }
    SceneObject* near = nullptr;
    SceneObject* zone = nullptr;
    SceneObject* far = nullptr;
};

struct RayCase {
    const char* name;
    int mask;
    float maxDistance;
    QueryTriggerInteraction triggers;
    const char* expected;  // nullptr: no hit
    float distance;
};

class Rays : public Queries, public ::testing::WithParamInterface<RayCase> {};

TEST_P(Rays, HitTheFirstColliderOnTheMaskedLayers) {
    const RayCase& c = GetParam();
    RaycastHit hit;
    bool got = Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit, c.maxDistance, c.mask, c.triggers);
    if (!c.expected) {
        EXPECT_FALSE(got);
        return;
    }
    ASSERT_TRUE(got);
    EXPECT_EQ(hit.collider->gameObject().name, c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
}

using Q = QueryTriggerInteraction;
INSTANTIATE_TEST_SUITE_P(
    Queries, Rays,
    ::testing::Values(RayCase{"TriggersCountByDefault", Physics::AllLayers, Mathf::Infinity, Q::UseGlobal, "zone", 2.5f},
                      RayCase{"IgnoringTriggers", Physics::AllLayers, Mathf::Infinity, Q::Ignore, "near", 4.5f},
                      RayCase{"OnlyTheFarLayer", 1 << 9, Mathf::Infinity, Q::UseGlobal, "far", 9.5f},
                      RayCase{"TwoLayers", (1 << 9) | (1 << 8), 100, Q::UseGlobal, "near", 4.5f},
                      RayCase{"ALayerNobodyIsOn", 1 << 11, Mathf::Infinity, Q::Collide, nullptr, 0},
                      RayCase{"TooShort", 1 << 9, 9.0f, Q::UseGlobal, nullptr, 0},
                      RayCase{"JustLongEnough", 1 << 9, 9.6f, Q::UseGlobal, "far", 9.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Queries, TheGlobalSettingDecidesAboutTriggers) {
    Physics::setQueriesHitTriggers(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit));
    EXPECT_EQ(hit.collider->gameObject().name, "near");
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, 10, Physics::AllLayers, Q::Collide));
    EXPECT_EQ(hit.collider->gameObject().name, "zone");
}

TEST_F(Queries, RaysSeeCollidersMovedOrAddedSinceTheLastStep) {
    Step();
    near->transform().setPosition({0, 0, 1});
    SceneObject* fresh = Box("fresh", 8, -4);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, 100, 1 << 8));
    EXPECT_NEAR(hit.distance, 0.5f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::back(), hit, 100, 1 << 8));
    EXPECT_EQ(hit.collider->gameObject().name, "fresh");
    fresh->GetComponent<Collider>()->setEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::back(), 100, 1 << 8));
}

// Queries between two steps see every pose change since the last query, also one that reaches a
// collider only through an ancestor. The box hangs below a holder: holder at z 10, box 10 further.
struct BetweenStepsCase {
    const char* name;
    void (*change)(SceneObject& holder, SceneObject& box);
    std::optional<float> distance;  // of the hit along +z from the origin; none: a miss
};

class BetweenSteps : public PhysicsTest, public ::testing::WithParamInterface<BetweenStepsCase> {};

std::optional<float> HitAlongZ() {
    RaycastHit hit;
    if (!Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, 100, 1 << 12)) return std::nullopt;
    return hit.distance;
}

TEST_P(BetweenSteps, AQuerySeesTheChange) {
    SceneObject* holder = scene.CreateObject("holder");
    holder->transform().setPosition({0, 0, 10});
    SceneObject* box = scene.CreateObject("box", &holder->transform());
    box->layer = 12;
    box->transform().setLocalPosition({0, 0, 10});
    box->AddComponent<BoxCollider>();
    Step();
    ASSERT_NEAR(HitAlongZ().value_or(-1), 19.5f, 1e-3f);
    GetParam().change(*holder, *box);
    std::optional<float> seen = HitAlongZ();
    ASSERT_EQ(seen.has_value(), GetParam().distance.has_value());
    if (seen) {
        EXPECT_NEAR(*seen, *GetParam().distance, 1e-3f);
    }
    Step();
    std::optional<float> stepped = HitAlongZ();
    ASSERT_EQ(stepped.has_value(), seen.has_value()) << "the step agrees with the query";
    if (stepped) {
        EXPECT_NEAR(*stepped, *seen, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Queries, BetweenSteps,
    ::testing::Values(
        BetweenStepsCase{"HolderMoved", [](SceneObject& h, SceneObject&) { h.transform().setPosition({0, 0, 5}); }, 14.5f},
        BetweenStepsCase{"HolderTurnedAside",
                         [](SceneObject& h, SceneObject&) { h.transform().setRotation(Quaternion::Euler({0, 90, 0})); },
                         std::nullopt},
        BetweenStepsCase{"BoxMovedToTheRootKeepingItsLocalPose",
                         [](SceneObject&, SceneObject& b) { b.transform().SetParent(nullptr, false); }, 9.5f},
        BetweenStepsCase{"HolderBecomesAKinematicBodyAndMoves",
                         [](SceneObject& h, SceneObject&) {
                             h.AddComponent<Rigidbody>()->setIsKinematic(true);
                             HitAlongZ();
                             h.transform().setPosition({0, 0, 15});
                         },
                         24.5f},
        BetweenStepsCase{"MovedAgainAfterAQuery",
                         [](SceneObject& h, SceneObject&) {
                             h.transform().setPosition({0, 0, 30});
                             HitAlongZ();
                             h.transform().setPosition({0, 0, 2});
                         },
                         11.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Queries, ARayStartingInsideAColliderPassesOverIt) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 5}, Vector3::forward(), hit, 100, (1 << 8) | (1 << 9)));
    EXPECT_EQ(hit.collider->gameObject().name, "far");
}

TEST_F(Queries, AZeroDirectionHitsNothing) {
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::zero(), hit));
}

std::vector<std::string> Names(const std::vector<Collider*>& found) {
    std::vector<std::string> out;
    for (Collider* c : found) out.push_back(c->gameObject().name);
    return out;
}

TEST_F(Queries, OverlapSphereFindsWhatTouchesItOnTheMaskedLayers) {
    using N = std::vector<std::string>;
    struct Case {
        Vector3 centre;
        float radius;
        int mask;
        Q triggers;
        N expected;
        const char* why;
    };
    const Case cases[] = {
        {{0, 0, 4}, 1.0f, Physics::AllLayers, Q::UseGlobal, {"near", "zone"}, "both neighbours"},
        {{0, 0, 4}, 1.0f, Physics::AllLayers, Q::Ignore, {"near"}, "triggers left out"},
        {{0, 0, 4}, 1.0f, 1 << 10, Q::UseGlobal, {"zone"}, "one layer"},
        {{0, 0, 4}, 0.4f, Physics::AllLayers, Q::UseGlobal, {}, "between the two, touching neither"},
        {{0, 0, 10}, 0.1f, Physics::AllLayers, Q::UseGlobal, {"far"}, "inside a collider counts"},
        {{0, 0, 6}, 100.0f, Physics::AllLayers, Q::UseGlobal, {"near", "zone", "far"}, "everything"},
        {{0, 0, 6}, 100.0f, 0, Q::UseGlobal, {}, "no layer"},
    };
    // The list-filling form answers the same into a list it empties first, whatever it held.
    std::vector<Collider*> reused = {far->GetComponent<Collider>(), near->GetComponent<Collider>()};
    for (const Case& c : cases) {
        EXPECT_EQ(Names(Physics::OverlapSphere(c.centre, c.radius, c.mask, c.triggers)), c.expected) << c.why;
        const int n = Physics::OverlapSphereNonAlloc(c.centre, c.radius, reused, c.mask, c.triggers);
        EXPECT_EQ(Names(reused), c.expected) << c.why << " (list filled)";
        EXPECT_EQ(n, static_cast<int>(c.expected.size())) << c.why;
    }
}

TEST_F(Queries, OverlapSphereListsEachColliderOfACompoundOnce) {
    SceneObject* body = scene.CreateObject("body");
    body->transform().setPosition({5, 0, 0});
    body->AddComponent<Rigidbody>()->setUseGravity(false);
    body->AddComponent<SphereCollider>();
    body->AddComponent<BoxCollider>();  // two colliders on one object: listed twice, as two colliders
    SceneObject* arm = scene.CreateObject("arm", &body->transform());
    arm->transform().setLocalPosition({1, 0, 0});
    arm->AddComponent<SphereCollider>();
    Step();
    auto found = Physics::OverlapSphere({5, 0, 0}, 3.0f);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0], body->GetComponent<SphereCollider>());
    EXPECT_EQ(found[1], body->GetComponent<BoxCollider>());
    EXPECT_EQ(found[2], arm->GetComponent<SphereCollider>());
    for (Collider* c : found) EXPECT_EQ(c->attachedRigidbody(), body->GetComponent<Rigidbody>());
}

// A compound's children are told apart: only those the sphere reaches are found, wherever the
// body's turn has put them.
TEST_F(Queries, OverlapSphereFindsOnlyTheChildrenOfACompoundItReaches) {
    SceneObject* body = scene.CreateObject("core");
    body->transform().setPosition({5, 0, 0});
    body->transform().setRotation(Quaternion::Euler({0, 90, 0}));  // local +x points to world -z
    body->AddComponent<Rigidbody>()->setUseGravity(false);
    body->AddComponent<SphereCollider>();
    SceneObject* arm = scene.CreateObject("arm", &body->transform());
    arm->transform().setLocalPosition({3, 0, 0});
    arm->AddComponent<BoxCollider>();
    Step();
    struct Case {
        Vector3 centre;
        float radius;
        std::vector<std::string> expected;
        const char* why;
    };
    const Case cases[] = {
        {{5, 0, -3}, 0.2f, {"arm"}, "inside the arm only"},
        {{5, 0, 0}, 0.2f, {"core"}, "inside the core only"},
        {{8, 0, 0}, 0.5f, {}, "where the arm would be unturned"},
        {{5, 0, -1.5f}, 1.2f, {"core", "arm"}, "between them, reaching both"},
    };
    for (const Case& c : cases) EXPECT_EQ(Names(Physics::OverlapSphere(c.centre, c.radius)), c.expected) << c.why;
}

}  // namespace

namespace {

// Two boxes move between steps: a query on layer 12 finds the box on that layer where it moved to,
// and the box on layer 13 (which that query cannot see), moved onto a floating ball, meets the
// ball in the next step however the query's sync treated it. Each box is scenery or a kinematic body.
struct SeenCase {
    const char* name;
    bool bodies;       // the boxes are kinematic bodies
    int seenStartsOn;  // the seen box's layer before the move (it joins layer 12 as it moves)
    // What the query on layer 12 finds at the seen box's new place (z = 5), or "".
    std::string (*query)();
};

std::string RayToTheNewPlace() {
    RaycastHit hit;
    if (!Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, 100, 1 << 12)) return "";
    return std::abs(hit.distance - 4.5f) < 1e-3f ? hit.collider->gameObject().name : "elsewhere";
}

std::string OverlapAtTheNewPlace() {
    std::vector<Collider*> found = Physics::OverlapSphere({0, 0, 5}, 0.3f, 1 << 12);
    return found.size() == 1 ? found[0]->gameObject().name : "";
}

class QuerySync : public PhysicsTest, public ::testing::WithParamInterface<SeenCase> {
protected:
    SceneObject* Box(const char* name, int layer, Vector3 at) {
        SceneObject* o = scene.CreateObject(name);
        o->layer = layer;
        o->transform().setPosition(at);
        o->AddComponent<BoxCollider>();
        if (GetParam().bodies) o->AddComponent<Rigidbody>()->setIsKinematic(true);
        return o;
    }
};

TEST_P(QuerySync, FindsTheMovedBoxItSeesAndTheStepMeetsTheOther) {
    SceneObject* seen = Box("seen", GetParam().seenStartsOn, {0, 0, 10});
    SceneObject* unseen = Box("unseen", 13, {20, 0, 0});
    Rigidbody* ball = FloatingBody({0, 3, 0}, 1);
    Record(&ball->gameObject(), "ball");
    Step();
    seen->layer = 12;
    seen->transform().setPosition({0, 0, 5});
    unseen->transform().setPosition({0, 3, 0});
    EXPECT_EQ(GetParam().query(), "seen");
    Step();
    EXPECT_EQ(Count("ball.CollisionEnter(unseen)"), 1) << "the unseen box is where it moved to when the step runs";
}

INSTANTIATE_TEST_SUITE_P(
    Queries, QuerySync,
    ::testing::Values(SeenCase{"RayScenery", false, 12, RayToTheNewPlace},
                      SeenCase{"RayBodies", true, 12, RayToTheNewPlace},
                      SeenCase{"RaySceneryJoiningTheLayer", false, 13, RayToTheNewPlace},
                      SeenCase{"OverlapScenery", false, 12, OverlapAtTheNewPlace},
                      SeenCase{"OverlapBodies", true, 12, OverlapAtTheNewPlace},
                      SeenCase{"OverlapBodyJoiningTheLayer", true, 13, OverlapAtTheNewPlace}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A box of scenery moves between steps, and may change layer as it does: a query that looks at
// other layers first leaves it be, and the next query that can meet it finds it where it moved
// to, on the layer it is on now.
struct LaterQueryCase {
    const char* name;
    int layerBefore, layerAfter;
    int firstLooksAt;                  // the layer of the first query, which can't meet the box
    int thenLooksAt;                   // the layer of the second
    std::optional<float> distance;     // what the second meets; none: nothing
};

class LaterQuery : public PhysicsTest, public ::testing::WithParamInterface<LaterQueryCase> {};

std::optional<float> RayOn(int layer) {
    RaycastHit hit;
    if (!Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, 100, 1 << layer)) return std::nullopt;
    return hit.distance;
}

TEST_P(LaterQuery, FindsTheBoxWhereItMovedTo) {
    const LaterQueryCase& c = GetParam();
    SceneObject* box = scene.CreateObject("box");
    box->layer = c.layerBefore;
    box->transform().setPosition({0, 0, 10});
    box->AddComponent<BoxCollider>();
    Step();
    box->transform().setPosition({0, 0, 5});
    box->layer = c.layerAfter;
    EXPECT_FALSE(RayOn(c.firstLooksAt).has_value());
    std::optional<float> seen = RayOn(c.thenLooksAt);
    ASSERT_EQ(seen.has_value(), c.distance.has_value());
    if (seen) {
        EXPECT_NEAR(*seen, *c.distance, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Queries, LaterQuery,
                         ::testing::Values(LaterQueryCase{"StayingOnItsLayer", 13, 13, 12, 13, 4.5f},
                                           LaterQueryCase{"JoiningTheLayerLookedAt", 13, 12, 14, 12, 4.5f},
                                           LaterQueryCase{"LeavingTheLayerLookedAt", 12, 13, 14, 12, std::nullopt},
                                           LaterQueryCase{"LeavingForTheLayerLookedAt", 12, 13, 14, 13, 4.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
