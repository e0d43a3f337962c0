/*
 * Writes small JSON templates into a temporary folder, loads them through Resources and checks
 * what the physics components hold once instantiated. Good input must reach the fields, the scene
 * and the physics world; bad input must raise a ContentError whose text tells the author what was
 * expected. The types have to be registered and the resource root set before a template is loaded,
 * which the fixture's SetUp does. The last test needs none of this and checks the layer mask
 * arithmetic alone.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "PhysicsFixture.h"
#include "platform/physics/RegisterPhysicsTypes.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Resources.h"
#include "tests/TempFolder.h"

using namespace platform;

namespace {

// A game-side component with the physics value types as authored fields.
struct PushSettings : Component {
    LayerMask mask;
    // A second mask, so that one template can cover both spellings: a list of layer numbers and a
    // plain number taken as the bits themselves.
    LayerMask bits;
    ForceMode mode = ForceMode::Force;
    static void Reflect(TypeBuilder<PushSettings>& t) {
        t.Field("mask", &PushSettings::mask).Field("bits", &PushSettings::bits).Field("mode", &PushSettings::mode);
    }
};

class PhysicsTypes : public platform::testing::PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        static bool registered = false;
        // The registry is global and outlives a single test, while SetUp runs before each one. The
        // static flag keeps registration to once per process, also for the derived error fixture.
        if (!registered) {
            RegisterPhysicsTypes(Registry::Global());
            Registry::Global().AddComponent<PushSettings>("PushSettings");
            registered = true;
        }
        dir = bt_test::FreshTempFolder("bt_physics_types_");
        std::filesystem::create_directories(dir);
        Resources::SetRoot(dir);
    }
    void TearDown() override {
        // The base goes first so that the instantiated objects leave the scene before the loaded
        // templates and their folder are dropped.
        PhysicsTest::TearDown();
        Resources::Clear();
        std::filesystem::remove_all(dir);
    }
    SceneObject* Load(const std::string& text) {
        // The stream is a temporary, destroyed at the end of this statement, so the text is
        // flushed and the file closed before it is read back.
        std::ofstream(dir / "Thing.json") << text;
        // Every call reuses the name "Thing", so whatever was loaded before is dropped first.
        Resources::Clear();
        return Resources::LoadPrefab("Thing").Instantiate();
    }
    std::filesystem::path dir;
};

TEST_F(PhysicsTypes, TemplatesSetEveryAuthoredField) {
    // The joint refers to "Anchor", a child that comes later in the same text, so the reference
    // can't be resolved in reading order alone.
    SceneObject* o = Load(R"({
      "name": "Ball", "layer": 8,
      "components": [
        {"type": "Rigidbody", "mass": 2, "drag": 0.5, "angularDrag": 1, "useGravity": false,
         "constraints": ["FreezePositionY", "FreezeRotationX"]},
        {"type": "SphereCollider", "radius": 0.25, "isTrigger": true, "center": [0, 1, 0],
         "friction": 0.1, "bounciness": 0.8},
        {"type": "SpringJoint", "connectedBody": {"ref": "Anchor", "component": "Rigidbody"}, "spring": 20,
         "damper": 1, "minDistance": 0.5, "maxDistance": 2, "anchor": [0, 0.5, 0], "connectedAnchor": [1, 0, 0],
         "autoConfigureConnectedAnchor": false, "enableCollision": true},
        {"type": "PushSettings", "mask": [8, 9], "bits": 256, "mode": "VelocityChange"}],
      "children": [{"name": "Anchor", "components": [
        {"type": "Rigidbody", "isKinematic": true},
        {"type": "CapsuleCollider", "direction": "Z", "height": 3, "radius": 0.2},
        {"type": "BoxCollider", "size": [1, 2, 3]}]}]
    })");
    auto* rb = o->GetComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(rb->mass(), 2);
    EXPECT_FLOAT_EQ(rb->drag(), 0.5f);
    EXPECT_FLOAT_EQ(rb->angularDrag(), 1);
    EXPECT_FALSE(rb->useGravity());
    EXPECT_EQ(rb->constraints(), RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotationX);
    auto* sphere = o->GetComponent<SphereCollider>();
    EXPECT_FLOAT_EQ(sphere->radius, 0.25f);
    EXPECT_TRUE(sphere->isTrigger);
    EXPECT_EQ(sphere->center, Vector3(0, 1, 0));
    EXPECT_FLOAT_EQ(sphere->friction, 0.1f);
    EXPECT_FLOAT_EQ(sphere->bounciness, 0.8f);
    auto* joint = o->GetComponent<SpringJoint>();
    Transform* anchorTransform = o->transform().Find("Anchor");
    ASSERT_NE(anchorTransform, nullptr);
    SceneObject* anchor = &anchorTransform->gameObject();
    // The reference must lead to the body of this instance's own child.
    EXPECT_EQ(joint->connectedBody.get(), anchor->GetComponent<Rigidbody>());
    EXPECT_FLOAT_EQ(joint->spring, 20);
    EXPECT_FLOAT_EQ(joint->damper, 1);
    EXPECT_FLOAT_EQ(joint->minDistance, 0.5f);
    EXPECT_FLOAT_EQ(joint->maxDistance, 2);
    EXPECT_EQ(joint->anchor, Vector3(0, 0.5f, 0));
    EXPECT_EQ(joint->connectedAnchor, Vector3(1, 0, 0));
    EXPECT_FALSE(joint->autoConfigureConnectedAnchor);
    EXPECT_TRUE(joint->enableCollision);
    auto* settings = o->GetComponent<PushSettings>();
    // The list [8, 9] becomes 256 + 512 = 768.
    EXPECT_EQ(settings->mask.value, (1 << 8) | (1 << 9));
    EXPECT_TRUE(settings->mask.Contains(9));
    EXPECT_FALSE(settings->mask.Contains(7));
    EXPECT_EQ(settings->bits.value, 256);
    EXPECT_EQ(settings->mode, ForceMode::VelocityChange);
    EXPECT_TRUE(anchor->GetComponent<Rigidbody>()->isKinematic());
    auto* capsule = anchor->GetComponent<CapsuleCollider>();
    EXPECT_EQ(capsule->direction, CapsuleDirection::Z);
    EXPECT_FLOAT_EQ(capsule->height, 3);
    EXPECT_FLOAT_EQ(capsule->radius, 0.2f);
    EXPECT_EQ(anchor->GetComponent<BoxCollider>()->size, Vector3(1, 2, 3));
    // Two bodies, on the root and on Anchor, and three colliders: sphere, capsule and box. They
    // are counted without a step having run.
    EXPECT_EQ(PhysicsWorld::Main().bodyCount(), 2u) << "loaded components join the world";
    EXPECT_EQ(PhysicsWorld::Main().colliderCount(), 3u);
}

// One faulty component as JSON text, and a fragment the error message must contain.
struct BadValue {
    const char* name;
    const char* component;
    const char* says;
};

class PhysicsTypeErrors : public PhysicsTypes, public ::testing::WithParamInterface<BadValue> {};

TEST_P(PhysicsTypeErrors, NameTheSpotAndWhatWasExpected) {
    try {
        Load(std::string(R"({"components": [)") + GetParam().component + "]}");
        // Reached only if loading succeeds. FAIL records the failure and returns, it doesn't
        // throw, so the handler below never sees it.
        FAIL() << "expected a content error";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().says), std::string::npos) << e.what();
    }
}

// For an unknown name the fragment is one of the valid choices, so the message has to list them:
// "Push" must be answered with text that includes "VelocityChange".
INSTANTIATE_TEST_SUITE_P(
    PhysicsTypes, PhysicsTypeErrors,
    ::testing::Values(BadValue{"LayerOutOfRange", R"({"type": "PushSettings", "mask": [40]})", "layer number 0..31"},
                      BadValue{"MaskOfWrongKind", R"({"type": "PushSettings", "mask": "ground"})", "layer mask"},
                      BadValue{"UnknownForceMode", R"({"type": "PushSettings", "mode": "Push"})", "VelocityChange"},
                      BadValue{"UnknownConstraint", R"({"type": "Rigidbody", "constraints": "FreezeAllTheThings"})", "FreezeRotationZ"},
                      BadValue{"ConstraintBitsOutOfRange", R"({"type": "Rigidbody", "constraints": 1})", "constraints mask"},
                      BadValue{"UnknownCapsuleAxis", R"({"type": "CapsuleCollider", "direction": "W"})", "X, Y, Z"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LayerMaskValues, AreBitSetsOfLayers) {
    constexpr LayerMask m = LayerMask::Of(0, 8, 31);
    EXPECT_TRUE(m.Contains(0));
    EXPECT_TRUE(m.Contains(8));
    EXPECT_TRUE(m.Contains(31));
    EXPECT_FALSE(m.Contains(9));
    // Numbers outside 0..31 are simply not contained.
    EXPECT_FALSE(m.Contains(32));
    EXPECT_FALSE(m.Contains(-1));
    EXPECT_TRUE(LayerMask::Everything().Contains(17));
    EXPECT_FALSE(LayerMask::Nothing().Contains(0));
    int asInt = m;  // passes straight to the queries
    // Layer 31 is the sign bit, so the int is negative: 1 + 256 + 2147483648 wraps to -2147483391.
    // The shifts are unsigned for that reason.
    EXPECT_EQ(asInt, static_cast<int>(1u | 1u << 8 | 1u << 31));
}

}  // namespace
