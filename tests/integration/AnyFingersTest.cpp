// Whatever a player's fingers do, at whatever rate, every level of the real game ends in a win or
// a loss, and nothing goes wrong on the way: no error or warning in the log. Each case plays one
// level with finger actions drawn from a seeded generator.
#include <algorithm>
#include <ostream>
#include <random>

#include "GameRun.h"
#include "platform/touch/Touch.h"

using testing_support::GameRun;

namespace {

// How the fingers behave. Taps: down, and up again shortly after, every `period` seconds.
// Holds: a charge of any length (up to a full one and past it), then a short gap. Two fingers:
// taps of a second finger while the first one holds.
enum class Pattern { Taps, Holds, TwoFingers };

struct Fingers {
    Pattern pattern;
    double period;  // taps: seconds from one tap to the next
    const char* name;
    friend void PrintTo(const Fingers& f, std::ostream* os) { *os << f.name; }
};

const Fingers kFingers[] = {
    {Pattern::Taps, 0.05, "taps_every_0_05s"},
    {Pattern::Taps, 0.15, "taps_every_0_15s"},
    {Pattern::Taps, 0.3, "taps_every_0_3s"},
    {Pattern::Holds, 0, "random_holds"},
    {Pattern::TwoFingers, 0.2, "two_fingers"},
};

// One finger action at a game time, in viewport coordinates (y up).
struct Action {
    double t;
    int finger;
    bool down;  // false: up
    float x, y;
};

std::vector<Action> MakeActions(const Fingers& f, unsigned seed, double until) {
    std::mt19937 rng(seed);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    auto spot = [&] {
        // Mostly where a thumb rests; now and then high up, where taps don't start play.
        const bool high = uniform(0, 1) < 0.15;
        return std::pair<float, float>(float(uniform(0.1, 0.9)), float(high ? uniform(0.7, 0.95) : uniform(0.05, 0.65)));
    };
    std::vector<Action> out;
    double t = 0.4 + uniform(0, 0.3);  // the first tap lands on the menu
    while (t < until) {
        auto [x, y] = spot();
        switch (f.pattern) {
            case Pattern::Taps: {
                const double hold = uniform(0.005, std::min(0.15, f.period * 0.8));
                out.push_back({t, 0, true, x, y});
                out.push_back({t + hold, 0, false, x, y});
                t += f.period;
                break;
            }
            case Pattern::Holds: {
                const double hold = uniform(0.02, 3.0);
                out.push_back({t, 0, true, x, y});
                out.push_back({t + hold, 0, false, x, y});
                t += hold + uniform(0.0, 0.6);
                break;
            }
            case Pattern::TwoFingers: {
                const double hold = uniform(0.1, 1.5);
                out.push_back({t, 0, true, x, y});
                for (double s = t + uniform(0, f.period); s < t + hold; s += f.period) {
                    auto [x2, y2] = spot();
                    out.push_back({s, 1, true, x2, y2});
                    out.push_back({s + uniform(0.01, 0.1), 1, false, x2, y2});
                }
                out.push_back({t + hold, 0, false, x, y});
                t += hold + uniform(0.0, 0.4);
                break;
            }
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const Action& a, const Action& b) { return a.t < b.t; });
    return out;
}

using Case = std::tuple<int, Fingers, unsigned>;

class AnyFingers : public GameRun, public ::testing::WithParamInterface<Case> {};

TEST_P(AnyFingers, EveryLevelEndsInAWinOrALossWithNothingLogged) {
    const auto& [levelNo, fingers, seed] = GetParam();
    constexpr double kLimit = 150;  // game seconds: far longer than any level takes
    options.level = levelNo;
    options.seed = seed;
    ASSERT_TRUE(Boot());
    const std::vector<Action> actions = MakeActions(fingers, seed, kLimit);
    const platform::Vector2 screen = platform::Touch::ScreenSize();
    std::size_t next = 0;
    bool held[2] = {false, false};
    long pressedFrame[2] = {-1, -1};
    auto ended = [&] { return Find({{"kind", "event"}, {"name", "EndGame"}}) >= 0; };
    while (!ended() && platform::Time::timeAsDouble() < kLimit) {
        // A tap on the pause button stops game time, and with it these game-timed actions: the
        // player comes back and resumes, as a player who paused does.
        if (platform::Time::paused()) {
            ASSERT_TRUE(platform::Application::ClickButton("ResumeButton")) << "paused with no resume button";
            Frames(1);
            continue;
        }
        const double now = platform::Time::timeAsDouble();
        // Everything due by now; a lift due in the frame of its press waits one frame, so that
        // the game sees every touch.
        while (next < actions.size() && actions[next].t <= now) {
            const Action& a = actions[next];
            if (!a.down && pressedFrame[a.finger] == platform::Time::frameCount()) break;
            if (a.down) {
                platform::Touch::Press(a.finger, {a.x * screen.x, a.y * screen.y});
                pressedFrame[a.finger] = platform::Time::frameCount();
            } else if (held[a.finger]) {
                platform::Touch::Release(a.finger);
            }
            held[a.finger] = a.down;
            ++next;
        }
        for (int f = 0; f < 2; ++f)  // a held finger wanders a little, as a thumb does
            if (held[f] && pressedFrame[f] != platform::Time::frameCount()) {
                const auto& last = actions[std::min(next, actions.size()) - 1];
                platform::Touch::Move(f, {last.x * screen.x + float((platform::Time::frameCount() * 7) % 11) - 5,
                                          last.y * screen.y});
            }
        Frames(1);
    }
    ASSERT_TRUE(ended()) << "no win and no loss after " << kLimit << " s";
    const bool won = records[Find({{"kind", "event"}, {"name", "EndGame"}})]["state"];
    Frames(90);  // the end screen opens
    EXPECT_GE(Find({{"kind", "ui"}, {"object", "EndGameContent"}, {"active", true}}), 0);

    std::vector<std::string> logged;
    for (const auto& r : records)
        if (r.value("kind", "") == "log" && (r.value("level", "") == "error" || r.value("level", "") == "warning"))
            logged.push_back(r.dump());
    EXPECT_TRUE(logged.empty()) << (won ? "won" : "lost") << "; first of " << logged.size() << ": "
                                << (logged.empty() ? "" : logged[0]);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, AnyFingers,
    ::testing::Combine(::testing::Values(0, 1, 2, 3), ::testing::ValuesIn(kFingers), ::testing::Values(1u, 2u, 3u)),
    [](const ::testing::TestParamInfo<Case>& info) {
        return "level" + std::to_string(std::get<0>(info.param) + 1) + "_" + std::get<1>(info.param).name + "_seed" +
               std::to_string(std::get<2>(info.param));
    });

}  // namespace
