#include "PhysicsFixture.h"

using namespace platform;
using platform::testing::PhysicsTest;

namespace {

// A body with a box "foot" one unit below its origin and a sphere "head" one unit above.
class Compounds : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Ground();
        body = scene.CreateObject("body");
        body->transform().setPosition({0, 3, 0});
        rb = body->AddComponent<Rigidbody>();
        rb->setConstraints(RigidbodyConstraints::FreezeRotation);  // stays upright, so heights are exact
        foot = scene.CreateObject("foot", &body->transform());
        foot->transform().setLocalPosition({0, -1, 0});
        foot->AddComponent<BoxCollider>();
        head = scene.CreateObject("head", &body->transform());
        head->transform().setLocalPosition({0, 1, 0});
        head->AddComponent<SphereCollider>();
    }
    float Height() const { return body->transform().position().y; }

    SceneObject* body = nullptr;
    Rigidbody* rb = nullptr;
    SceneObject* foot = nullptr;
    SceneObject* head = nullptr;
};

TEST_F(Compounds, ChildCollidersMoveWithTheBody) {
    Step(150);
    EXPECT_NEAR(Height(), 1.5f, 0.03f) << "resting on the foot, whose bottom is 1.5 below the origin";
    EXPECT_NEAR(head->transform().position().y, 2.5f, 0.03f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider.get(), head->GetComponent<Collider>());
    EXPECT_NEAR(hit.point.y, 3.0f, 0.04f);
    EXPECT_EQ(hit.rigidbody(), rb);
    EXPECT_EQ(hit.transform(), &body->transform());
    EXPECT_EQ(head->GetComponent<Collider>()->attachedRigidbody(), rb);
}

TEST_F(Compounds, MovingAChildByCodeMovesItsShape) {
    Step(100);
    body->transform().setPosition({0, 4, 0});  // lifted first, so the foot doesn't land inside the ground
    foot->transform().setLocalPosition({0, -2, 0});
    Step(100);
    EXPECT_NEAR(Height(), 2.5f, 0.03f);
}

TEST_F(Compounds, AnOffsetColliderOnTheBodyObjectCountsToo) {
    scene.Destroy(*foot);
    scene.FlushDestroyed();
    auto* own = body->AddComponent<BoxCollider>();
    own->center = {0, -2, 0};
    Step(150);
    EXPECT_NEAR(Height(), 2.5f, 0.03f);
}

TEST_F(Compounds, ADetachedChildStaysBehindAsAStaticCollider) {
    Step(100);
    foot->transform().SetParent(nullptr);
    EXPECT_EQ(foot->GetComponent<Collider>()->attachedRigidbody(), nullptr);
    Step(100);
    // The body now rests its head on the box it left behind (box top at 1.0, head radius 0.5).
    EXPECT_NEAR(Height(), 0.5f, 0.05f);
    EXPECT_NEAR(foot->transform().position().y, 0.5f, 1e-3f) << "static: it stays where it was";
}

TEST_F(Compounds, AddingABodyToAStaticColliderMakesItFall) {
    SceneObject* crate = scene.CreateObject("crate");
    crate->transform().setPosition({5, 3, 0});
    crate->AddComponent<BoxCollider>();
    Step(10);
    EXPECT_EQ(crate->transform().position().y, 3.0f);
    crate->AddComponent<Rigidbody>();
    Step(150);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.03f);
}

TEST_F(Compounds, GrowingAChildGrowsTheBody) {
    head->transform().setLocalScale({7, 7, 7});  // radius 3.5 around (0, 1, 0): lower than the foot
    Step(150);
    EXPECT_NEAR(Height(), 2.5f, 0.05f);
}

}  // namespace
