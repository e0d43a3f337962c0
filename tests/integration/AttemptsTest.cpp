// Runs that chain attempts (--attempts K, the bot playing): every attempt asked for is played,
// however much game time that takes, and an attempt that never ends stops the run with exit
// code 1 and a summary that tells how that attempt stood, not how the one before it ended.
#include <fstream>

#include "PlayRun.h"

using testing_support::Ground;
using testing_support::Piece;
using testing_support::PlayRun;
using json = nlohmann::json;

namespace {

// A level the bot wins by walking to a finish this far ahead (a couple of seconds for 6).
json ShortWin(float finish = 6) { return json::array({Ground(finish + 34), Piece("prefabs/Finish", "Finish", finish)}); }
// A level with no finish and nothing in the way: the walk never ends it.
json Endless() { return json::array({Ground(3000)}); }

class Attempts : public PlayRun {
protected:
    // The first level is `first`, every later one in the list is `rest`.
    void UseLevels(const json& first, const json& rest) {
        UseLevel(first);
        for (const char* name : {"Level2", "Level3", "Level4"})
            std::ofstream(work / "assets" / "LevelPrefabs" / (std::string(name) + ".json"))
                << json{{"name", name}, {"children", rest}}.dump(1);
    }
    // The program as main() runs it headless with the bot; returns its exit code.
    int RunProgram(int attempts) {
        options.attempts = attempts;
        options.autoplay = true;
        session = std::make_unique<game::GameSession>(attempts, true, true);
        platform::Application program(options, session->Hooks());
        platform::Trace::AddListener([this](const json& r) { records.push_back(r); });
        return program.Run();
    }
    json Summary() const {
        int at = Find({{"kind", "summary"}});
        return at < 0 ? json() : records[at];
    }
};

TEST_F(Attempts, EveryAttemptIsPlayedHoweverLongTheRunGets) {
    UseLevels(ShortWin(120), ShortWin(120));
    // About 26 game seconds an attempt: past ten minutes of game time in all.
    const int attempts = 25;
    ASSERT_EQ(RunProgram(attempts), 0);
    EXPECT_EQ(Count({{"kind", "analytics"}, {"report", "finished"}, {"won", true}}), attempts);
    EXPECT_GT(platform::Time::timeAsDouble(), 600);
    const json s = Summary();
    EXPECT_EQ(s["outcome"], "win");
    EXPECT_EQ(s["attempts"], attempts);
    EXPECT_EQ(s["levelNo"], attempts);
    EXPECT_FALSE(s.contains("shortfall"));
}

TEST_F(Attempts, AStuckAttemptEndsTheRunWithExitOneAndItsOwnOutcome) {
    UseLevels(ShortWin(), Endless());
    EXPECT_EQ(RunProgram(3), 1);
    EXPECT_EQ(Count({{"kind", "analytics"}, {"report", "finished"}}), 1) << "the first level was won";
    EXPECT_GE(Find({{"kind", "analytics"}, {"report", "started"}, {"level", "LEVEL0001"}}), 0)
        << "the second attempt began";
    const json s = Summary();
    EXPECT_EQ(s["outcome"], "none") << "the attempt the run stopped in never ended";
    EXPECT_EQ(s["attempts"], 1);
    EXPECT_EQ(s["levelNo"], 1);
    EXPECT_EQ(s["balls"], 5) << "the carrier of the stuck attempt";
    ASSERT_TRUE(s.contains("shortfall"));
    EXPECT_NE(s["shortfall"][0].get<std::string>().find("attempt 2 of 3 did not end"), std::string::npos) << s;
    // Stopped by the limit on one attempt, soon after it ran out.
    EXPECT_GE(platform::Time::unscaledTime(), game::GameSession::kAttemptLimit);
    EXPECT_LT(platform::Time::unscaledTime(), game::GameSession::kAttemptLimit + 30);
}

}  // namespace
