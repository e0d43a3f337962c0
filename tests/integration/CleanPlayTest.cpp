// Normal play logs no error and no warning: the bot plays the real levels, three times round the
// level list, at the frame rates of slow and fast phones (and with a frame time that changes
// every frame, as a window's does) and with several seeds; any error or warning the game writes
// is a failure. The run also plays every attempt it was asked for, and its summary tells how the
// last one ended.
#include <ostream>
#include <random>

#include "GameRun.h"

using testing_support::GameRun;
using json = nlohmann::json;

namespace {

struct Play {
    double fps;  // 0: every frame takes its own time between 1/144 and 1/20 s, as in a window
    uint32_t seed;
    friend void PrintTo(const Play& p, std::ostream* os) { *os << p.fps << " fps, seed " << p.seed; }
};

class CleanPlay : public GameRun, public ::testing::WithParamInterface<Play> {};

TEST_P(CleanPlay, TheBotPlaysTheLevelsWithoutAnErrorOrWarning) {
    const Play& p = GetParam();
    const int attempts = 12;
    options.fps = p.fps ? p.fps : 60;
    options.seed = p.seed;
    options.level = 0;
    options.autoplay = true;
    options.attempts = attempts;
    session = std::make_unique<game::GameSession>(attempts, true, true);
    const platform::GameHooks hooks = session->Hooks();
    app = std::make_unique<platform::Application>(options, hooks);
    platform::Trace::AddListener([this](const json& r) { records.push_back(r); });
    ASSERT_TRUE(app->Start());

    std::mt19937 frameTimes(p.seed);
    std::uniform_real_distribution<double> varied(1.0 / 144, 1.0 / 20);
    while (!hooks.finished()) app->Frame(p.fps ? 1.0 / p.fps : varied(frameTimes));
    app->Stop();

    EXPECT_TRUE(Complaints().empty()) << ::testing::PrintToString(Complaints());
    expectComplaints = true;  // checked here already
    EXPECT_TRUE(app->Shortfalls().empty()) << ::testing::PrintToString(app->Shortfalls());
    EXPECT_EQ(session->finishedAttempts(), attempts);
    int last = -1;
    for (int i = Find({{"kind", "analytics"}, {"report", "finished"}}); i >= 0;
         i = Find({{"kind", "analytics"}, {"report", "finished"}}, i + 1))
        last = i;
    ASSERT_GE(last, 0);
    int summary = Find({{"kind", "summary"}});
    ASSERT_GE(summary, 0);
    EXPECT_EQ(records[summary]["outcome"], records[last]["won"].get<bool>() ? "win" : "fail");
}

std::vector<Play> Plays() {
    std::vector<Play> plays;
    for (double fps : {20.0, 30.0, 40.0, 60.0, 144.0, 0.0})
        for (uint32_t seed : {2u, 3u, 7u}) plays.push_back({fps, seed});
    return plays;
}

INSTANTIATE_TEST_SUITE_P(FrameRatesAndSeeds, CleanPlay, ::testing::ValuesIn(Plays()), [](const auto& info) {
    const std::string rate = info.param.fps ? std::to_string(static_cast<int>(info.param.fps)) + "fps" : "varied_fps";
    return rate + "_seed" + std::to_string(info.param.seed);
});

}  // namespace
