#include "level_behaviours/RigidbodyFollower.h"

#include <gtest/gtest.h>

#include "PhysicsScene.h"

using bt_test::ExpectNear;
using platform::Vector3;

namespace {

using RigidbodyFollowers = bt_test::PhysicsScene;

// After one frame's force and one step, the body has gained force * (target - p) / mass * dt.
TEST_F(RigidbodyFollowers, PullsTowardTheTargetInProportionToTheDistance) {
    const Vector3 target{1, 0, 1};
    struct Case {
        const char* what;
        Vector3 offset;  // body position minus target
        float force, mass;
    };
    for (const Case& c : {Case{"far", {3, 0, 4}, 300, 2}, Case{"close, below", {0, -0.5f, 0}, 300, 1},
                          Case{"weak", {-2, 1, 0}, 10, 0.5f}, Case{"on the target", {0, 0, 0}, 300, 1}}) {
        SCOPED_TRACE(c.what);
        platform::Rigidbody* rb = Body("Float", target + c.offset, c.mass);
        auto* f = rb->gameObject().AddComponent<RigidbodyFollower>();
        f->target = target;
        f->force = c.force;
        Frame(0.016f);
        Step();
        ExpectNear(rb->velocity(), c.offset * (-c.force / c.mass * 0.02f), 1e-3f);
        scene.Clear();
        platform::PhysicsWorld::Main().Reset();
    }
}

TEST_F(RigidbodyFollowers, PushesOncePerRenderedFrameNotPerStep) {
    platform::Rigidbody* rb = Body("Float", {2, 0, 0});
    auto* f = rb->gameObject().AddComponent<RigidbodyFollower>();
    f->force = 1;
    Steps(3);  // physics steps alone give no push
    ExpectNear(rb->velocity(), Vector3::zero());
    Frame(0.016f);
    Frame(0.016f);  // two frames before the next step: two pushes
    Step();
    ExpectNear(rb->velocity(), {-2 * 2 * 0.02f, 0, 0}, 1e-4f);
}

}  // namespace
