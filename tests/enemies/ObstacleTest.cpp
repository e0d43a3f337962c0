/*
 * Simulates a breakable wall and checks how it turns from one intact model into loose pieces.
 * SetUp builds a ground, a wall whose Obstacle sits on the intact child, and an inactive sibling
 * holding three rigid pieces. The tests then either let a sphere roll into the wall or call Break
 * directly, and step frames while they read the pieces' scale, colour, collider and body. The
 * fixture's pointers are filled by SetUp, and the pieces keep their creation order because the
 * tests address them by index.
 */
#include "enemies/Obstacle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "EnemyWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"

namespace enemies_test {
namespace {

using Code::Obstacle;
using platform::Ref;
using platform::SceneObject;
using platform::Transform;
using platform::Vector3;

// Compares per axis with a small tolerance, because the expected scale is itself a rounded float
// product.
void ExpectUniform(Vector3 scale, float expected, const char* what) {
    EXPECT_NEAR(scale.x, expected, 1e-5f) << what;
    EXPECT_NEAR(scale.y, expected, 1e-5f) << what;
    EXPECT_NEAR(scale.z, expected, 1e-5f) << what;
}

class ObstacleTest : public EnemyWorld {
protected:
    void SetUp() override {
        EnemyWorld::SetUp();
        // The template is written first so that it exists by the time the wall that names it is
        // spawned.
        WriteAsset("effects/Crumble", {{"name", "Crumble"}});
        // The box is 1 high and centred at y = -0.5, so its top face lies at y = 0.
        Spawn("Ground", {{"name", "Ground"},
                         {"position", {0, -0.5, 0}},
                         {"components", {{{"type", "BoxCollider"}, {"size", {40, 1, 40}}}}}});
        SceneObject* root = Spawn("Wall", nlohmann::json::parse(R"({
            "name": "Wall", "position": [0, 0, 5],
            "components": [{"type": "FeedbackPlayer",
                            "effects": [{"kind": "particles", "effect": {"template": "effects/Crumble"}}]}],
            "children": [
              {"name": "Normal",
               "components": [{"type": "Obstacle", "normalGo": {"ref": "Normal"}, "breakedGo": {"ref": "Broken"},
                               "breakFeedback": {"ref": "", "component": "FeedbackPlayer"}},
                              {"type": "BoxCollider", "size": [3, 1, 1], "center": [0, 0.5, 0]}]},
              {"name": "Broken", "active": false, "children": []}]})"));
        platform::Transform& brokenTransform = *root->transform().Find("Broken");
        // The pieces, built inside the inactive pre-cut model (one of them flat).
        const struct {
            const char* name;
            Vector3 at, scale;
        } cuts[] = {{"Flat", {-1, 0.16f, 0}, {0.5f, 0.3f, 0.2f}},
                    {"Cube", {0, 0.41f, 0}, {0.8f, 0.8f, 0.8f}},
                    {"Small", {1, 0.31f, 0}, {0.6f, 0.6f, 0.6f}}};
        // Each piece's height is half its y scale plus 0.01, for example 0.3 / 2 + 0.01 = 0.16 for
        // the flat one, which starts it just above the ground's top at y = 0.
        for (const auto& cut : cuts) {
            SceneObject* p = scene.CreateObject(cut.name, &brokenTransform);
            p->transform().setLocalPosition(cut.at);
            p->transform().setLocalScale(cut.scale);
            p->AddComponent<platform::BoxCollider>();
            p->AddComponent<platform::Rigidbody>();
        }
        wall = root;
        obstacle = root->transform().Find("Normal")->gameObject().GetComponent<Obstacle>();
        broken = &root->transform().Find("Broken")->gameObject();
        // Follows child order, so index 0 is the flat piece, 1 the cube and 2 the small one.
        for (Transform* p : broken->transform().children()) {
            pieces.push_back(p);
            // The starting colour differs from the grey expected later, so the grey check can't
            // pass by default.
            p->gameObject().AddComponent<platform::MeshRenderer>()->color = platform::Color{1, 0.6f, 0.1f, 1};
        }
    }

    // A sphere rolling into the wall's front at 10 units/s.
    Ref<SceneObject> Shoot(const char* tag) {
        // The sphere's front starts at z = 3.25 and the wall's face is at 5 - 0.5 = 4.5, so at 10
        // units/s contact comes after about 0.125 s, well within the one second the tests allow.
        SceneObject* ball = scene.CreateObject("Shot");
        ball->tag = tag;
        ball->transform().setPosition({0, 0.5f, 3});
        ball->AddComponent<platform::SphereCollider>()->radius = 0.25f;
        ball->AddComponent<platform::Rigidbody>()->setVelocity({0, 0, 10});
        return ball;
    }
    // Reads the break from the intact model being switched off, so it says nothing about the
    // pieces.
    bool Broken() const { return !obstacle->normalGo->activeSelf(); }

    SceneObject* wall = nullptr;
    Obstacle* obstacle = nullptr;
    SceneObject* broken = nullptr;
    std::vector<Transform*> pieces;
};

TEST_F(ObstacleTest, ABallBreaksItIntoPiecesThatGreyFreezeAtRandomMomentsAndShrinkAway) {
    Shoot("Ball");
    ASSERT_TRUE(RunUntil([&] { return Broken(); }, 1));
    const float brokeAt = platform::Time::time();
    EXPECT_TRUE(broken->activeSelf());
    EXPECT_EQ(broken->transform().parent(), nullptr) << "the pieces leave the obstacle";
    // The broken model has no offset of its own, so leaving the wall must preserve the wall's
    // position at the time of the break.
    EXPECT_EQ(broken->transform().position(), Vector3(0, 0, 5));
    EXPECT_EQ(CountNamed("Crumble"), 1);

    wall->transform().setPosition({0, 0, 50});  // a moving obstacle goes on without its pieces
    Frame();
    EXPECT_EQ(broken->transform().position(), Vector3(0, 0, 5));
    // The piece starts at (0.5, 0.3, 0.2), so all three axes should now be 0.99 * 0.5 = 0.495.
    ExpectUniform(pieces[0]->localScale(), 0.99f * 0.5f, "a flat piece becomes uniform, 0.99 times its own x");
    ExpectUniform(pieces[1]->localScale(), 0.99f * 0.8f, "a cube shrinks by 1 %");

    // -1 means not yet seen frozen; a piece that never freezes keeps it and fails the lower bound
    // below.
    std::vector<float> frozeAt(pieces.size(), -1);
    bool allGrey = false;
    while (platform::Time::time() - brokeAt < 2 + 2 * kStep) {
        Frame();
        const float since = platform::Time::time() - brokeAt;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            SceneObject& p = pieces[i]->gameObject();
            // Frozen needs both signs, a disabled collider and a removed rigid body, so a piece
            // halfway between the two doesn't count.
            const bool frozen = !p.GetComponent<platform::Collider>()->enabled() && !p.GetComponent<platform::Rigidbody>();
            if (frozen && frozeAt[i] < 0) frozeAt[i] = since;
        }
        // Checked once, one step after the half second, so that a colour change due at 0.5 s has
        // had a frame to happen.
        if (!allGrey && since >= 0.5f + kStep) {
            allGrey = true;
            for (Transform* p : pieces)
                EXPECT_EQ(p->gameObject().GetComponent<platform::MeshRenderer>()->color, (platform::Color{0.5f, 0.5f, 0.5f, 1}));
        }
    }
    // Freezing is due between 0.5 and 1 s. The upper bound gets two extra steps because the loop
    // notices a freeze only at the end of a frame.
    for (float t : frozeAt) {
        EXPECT_GE(t, 0.5f - 1e-3f);
        EXPECT_LE(t, 1.0f + 2 * kStep);
    }
    // A spread above zero proves that not all pieces froze in the same frame; two of them may
    // still coincide.
    EXPECT_GT(*std::max_element(frozeAt.begin(), frozeAt.end()) - *std::min_element(frozeAt.begin(), frozeAt.end()), 0.0f)
        << "each piece draws its own moment";
    for (Transform* p : pieces) {
        EXPECT_EQ(p->localScale(), Vector3(0, 0, 0)) << p->gameObject().name;
        EXPECT_FALSE(p->gameObject().isDestroying()) << "pieces stay until the level goes";
    }
}

TEST_F(ObstacleTest, AnythingButABallLeavesItIntact) {
    // Only the tag differs from the breaking shot, so speed and path can't explain the different
    // outcome.
    Ref<SceneObject> shot = Shoot("Untagged");
    Run(1);
    EXPECT_FALSE(Broken());
    EXPECT_FALSE(broken->activeSelf());
    EXPECT_EQ(CountNamed("Crumble"), 0);
    // A stopped sphere rests with its centre near 4.5 - 0.25 = 4.25, so 4.6 leaves room for slight
    // penetration yet rules out passing through.
    EXPECT_LT(shot->transform().position().z, 4.6f) << "the shot was stopped by the wall";
}

TEST_F(ObstacleTest, BreakingABrokenObstacleAgainDoesNothing) {
    obstacle->Break();
    Frame();
    // Taken one frame after the first break, so the comparison fails if the second call restarts
    // or repeats the scaling.
    const Vector3 scale = pieces[2]->localScale();
    obstacle->Break();
    Frame();
    EXPECT_EQ(pieces[2]->localScale(), scale);
    EXPECT_EQ(CountNamed("Crumble"), 1);
}

}  // namespace
}  // namespace enemies_test
