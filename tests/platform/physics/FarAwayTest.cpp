// What happens in one place must not depend on what happens far away: bodies made before or
// after, piles of their own, bodies leaving in the middle. Poses are compared bit for bit.
#include <cstring>

#include "PhysicsFixture.h"

using namespace platform;
using platform::testing::PhysicsTest;

namespace {

constexpr int kSteps = 150;

struct FarCase {
    const char* name;
    int farBefore;    // bodies piled far away before the near scene is built
    int farAfter;     // ... and after it
    int leaveAtStep;  // a far body leaves at this step (-1: none)
};
void PrintTo(const FarCase& c, std::ostream* os) { *os << c.name; }

class FarAway : public PhysicsTest, public ::testing::WithParamInterface<FarCase> {
protected:
    // A stack of boxes with balls thrown into it, on a ground of its own.
    void BuildNear() {
        Ground("near ground", 20);
        for (int i = 0; i < 4; ++i) {
            SceneObject* box = scene.CreateObject("box");
            box->transform().setPosition({0.1f * static_cast<float>(i), 0.5f + static_cast<float>(i), 0});
            box->AddComponent<BoxCollider>()->size = {1, 1, 1};
            box->AddComponent<Rigidbody>()->setMass(1);
            near_.push_back(box);
        }
        for (int i = 0; i < 3; ++i) {
            SceneObject* ball = Ball("ball", {-4, 1 + static_cast<float>(i), 0.3f * static_cast<float>(i)}, 0.4f);
            ball->GetComponent<Rigidbody>()->setVelocity({8, 1, 0});
            near_.push_back(ball);
        }
    }
    // Balls dropped in a heap, a lane away.
    void BuildFar(int count) {
        if (count == 0) return;
        SceneObject* ground = scene.CreateObject("far ground");
        ground->transform().setPosition({500, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->size = {20, 1, 20};
        for (int i = 0; i < count; ++i) {
            float f = static_cast<float>(i);
            far_.push_back(Ball("far ball", {500 + 0.3f * f, 0.5f + 0.9f * f, 0.2f * f}, 0.5f));
        }
    }
    // Every near pose after every step, as raw bits.
    std::vector<float> Play(const FarCase& c) {
        near_.clear();
        far_.clear();
        BuildFar(c.farBefore);
        BuildNear();
        BuildFar(c.farAfter);
        std::vector<float> poses;
        for (int step = 0; step < kSteps; ++step) {
            if (step == c.leaveAtStep && !far_.empty()) scene.Destroy(*far_[far_.size() / 2]);
            Step();
            for (SceneObject* o : near_) {
                Vector3 p = o->transform().position();
                Quaternion q = o->transform().rotation();
                poses.insert(poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
            }
        }
        scene.Clear();
        scene.FlushDestroyed();
        PhysicsWorld::Main().Reset();
        return poses;
    }

    std::vector<SceneObject*> near_, far_;
};

TEST_P(FarAway, NearBodiesMoveExactlyAsWithNothingFar) {
    std::vector<float> alone = Play({"alone", 0, 0, -1});
    std::vector<float> withFar = Play(GetParam());
    ASSERT_EQ(alone.size(), withFar.size());
    for (std::size_t i = 0; i < alone.size(); ++i) {
        ASSERT_EQ(std::memcmp(&alone[i], &withFar[i], sizeof(float)), 0)
            << "step " << i / (7 * 7) << ": " << alone[i] << " against " << withFar[i];
    }
}

INSTANTIATE_TEST_SUITE_P(FarAway, FarAway,
                         ::testing::Values(FarCase{"PiledBefore", 12, 0, -1}, FarCase{"PiledAfter", 0, 12, -1},
                                           FarCase{"BothSides", 6, 6, -1}, FarCase{"OneLeavesMidway", 8, 4, 20},
                                           FarCase{"OneBodyLeavesEarly", 0, 2, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
