// The game's timed follow-ups in the real scene at a slow, the target and a fast frame rate:
// a delay started inside a frame lasts its full time, never a frame less.
#include "PlayRun.h"
#include "enemies/Enemy.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"

using testing_support::Ground;
using testing_support::Piece;
using testing_support::PlayRun;
using json = nlohmann::json;

namespace {

class Timing : public PlayRun, public ::testing::WithParamInterface<double> {};

TEST_P(Timing, EnemyLaunchAndEndScreenWaitTheirWholeDelay) {
    frameDelta = 1.0 / GetParam();
    // An idle player walks into a base: the enemy's balls take the carried balls and the level.
    UseLevel(json::array({Ground(), Piece("prefabs/EnemyBaseSingle", "Base", 10)}));
    BootAndPlay();

    // Each enemy ball: when the enemy let go of it (it leaves the hand) and when it was launched
    // (it gets its body), as seen after each frame.
    struct Watched {
        platform::Ref<platform::SceneObject> ball;
        double letGoAt = -1;
        bool launched = false;
    };
    std::vector<Watched> balls;
    std::vector<double> launchDelays;
    auto watch = [&] {
        auto* enemy = platform::Scene::Active()->FindFirstObjectOfType<Code::Enemy>();
        if (enemy && enemy->ball && (balls.empty() || balls.back().ball.get() != enemy->ball.get()))
            balls.push_back({enemy->ball});
        const double now = platform::Time::timeAsDouble();
        for (Watched& w : balls) {
            if (!w.ball || w.launched) continue;
            if (w.letGoAt < 0 && !w.ball->transform().parent()) w.letGoAt = now;
            if (w.letGoAt >= 0 && w.ball->GetComponent<platform::Rigidbody>()) {
                w.launched = true;
                launchDelays.push_back(now - w.letGoAt);
            }
        }
    };
    ASSERT_TRUE(RunUntilThat([&] {
        watch();
        return EndIndex() >= 0;
    }, 20.0)) << "the enemy took the level";
    const double endedAt = records[EndIndex()]["t"];
    ASSERT_TRUE(RunUntilThat([&] { return Find({{"kind", "ui"}, {"object", "EndGameContent"}, {"active", true}}) >= 0; },
                             2.0));
    const double openedAt = records[Find({{"kind", "ui"}, {"object", "EndGameContent"}, {"active", true}})]["t"];

    const double rounding = 1e-6;
    EXPECT_GE(openedAt - endedAt, 1.0 - rounding) << "never early";
    EXPECT_LT(openedAt - endedAt, 1.0 + frameDelta - rounding) << "within one frame";
    ASSERT_GE(launchDelays.size(), 2u) << "two enemy balls were thrown";
    for (double d : launchDelays) {
        EXPECT_GE(d, 0.1 - rounding);
        EXPECT_LT(d, 0.1 + frameDelta - rounding);
    }
}

INSTANTIATE_TEST_SUITE_P(FrameRates, Timing, ::testing::Values(10.0, 60.0, 144.0),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param)) + "fps"; });

}  // namespace
