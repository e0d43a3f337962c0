// The level report reads each run's trace and judges each level by the rules authors keep.
#include <gtest/gtest.h>

#include <sstream>

#include "game/LevelReport.h"

using game::LevelRow;
using game::RunResult;

namespace {

// Feeds hand-written traces to ReadRun and hand-built results to the functions that judge and draw
// them, so no game has to run. The reading tests put one JSON record on each line of a string
// stream and check the RunResult that comes back. The later tests take results from Made, set them
// in a LevelRow as the bot's, the idle player's and the tapper's, and pass the row to LevelFaults,
// MarkdownTable or DifficultySvg.
TEST(LevelReport, ReadsARunFromItsTrace) {
    // Throws and hits count only in play: a throw after the end (the next level) is not this run's.
    std::istringstream trace(R"({"kind":"log","t":0.1,"frame":1,"level":"info","message":"Ground"}
{"kind":"analytics","report":"started","t":1.5,"frame":90}
{"kind":"throw","t":2.0,"frame":120,"hold":0.2}
{"kind":"hit","t":2.4,"frame":144,"ball":1,"tag":"Part"}
{"kind":"throw","t":3.0,"frame":180,"hold":0.1}
{"kind":"hit","t":3.4,"frame":204,"ball":2,"tag":"Ground","object":"Ground1"}
{"kind":"analytics","report":"finished","t":21.5,"frame":1290,"won":true}
{"kind":"throw","t":23.0,"frame":1380,"hold":0.1}
not json at all
{"kind":"summary","t":24,"frame":1440,"outcome":"win","balls":7,"levelNo":3}
)");
    // The line that is not JSON must be passed over, since the summary with the outcome and the
    // balls comes after it.
    RunResult r = game::ReadRun(trace);
    EXPECT_EQ(r.outcome, "win");
    EXPECT_EQ(r.balls, 7);
    // Play lasts from "started" to "finished", 21.5 - 1.5 = 20, not to the summary at 24.
    EXPECT_DOUBLE_EQ(r.seconds, 20.0);
    EXPECT_EQ(r.throws, 2);
    // The second hit is on the ground, so only the one on "Part" counts.
    EXPECT_EQ(r.hits, 1);
}

TEST(LevelReport, TheFirstAttemptOfARunCounts) {
    std::istringstream trace(R"({"kind":"analytics","report":"started","t":1,"frame":60}
{"kind":"analytics","report":"finished","t":9,"frame":540,"won":false}
{"kind":"analytics","report":"started","t":12,"frame":720}
{"kind":"analytics","report":"finished","t":40,"frame":2400,"won":true}
{"kind":"summary","t":42,"frame":2520,"outcome":"win","balls":3,"levelNo":1}
)");
    RunResult r = game::ReadRun(trace);
    // The summary says "win" for the second attempt; the first "finished" record, with won false,
    // has to outweigh it.
    EXPECT_EQ(r.outcome, "fail");
    // 9 - 1 = 8, both times from the first attempt; the second would give 28.
    EXPECT_DOUBLE_EQ(r.seconds, 8.0);
}

TEST(LevelReport, ARunWithoutASummaryDidNotEnd) {
    std::istringstream trace(R"({"kind":"analytics","report":"started","t":1.5,"frame":90})");
    RunResult r = game::ReadRun(trace);
    EXPECT_EQ(r.outcome, "none");
    EXPECT_DOUBLE_EQ(r.seconds, 0);
    EXPECT_FALSE(r.shortfall);
}

TEST(LevelReport, ARunThatFellShortSaysSo) {
    std::istringstream trace(R"({"kind":"analytics","report":"started","t":1.5,"frame":90}
{"kind":"summary","t":301.5,"frame":18090,"outcome":"none","balls":2,"shortfall":["attempt 1 still going"]})");
    RunResult r = game::ReadRun(trace);
    EXPECT_EQ(r.outcome, "none");
    EXPECT_TRUE(r.shortfall);
}

// A nonzero exit code also brings an error text, whose "bad content" the last judging case looks
// for.
RunResult Made(const char* outcome, int balls = 0, int exitCode = 0) {
    RunResult r;
    r.outcome = outcome;
    r.balls = balls;
    r.exitCode = exitCode;
    if (exitCode) r.error = "bad content: Level9.json at /children/3: no such template";
    return r;
}

TEST(LevelReport, JudgesEachLevelByTheRules) {
    struct Case {
        const char* what;
        std::vector<RunResult> bot;
        RunResult idle, tapper;
        std::vector<std::string> says;  // one expected piece of text per fault
    };
    // In the last case the bot has no win and the idle player no loss, yet two faults are
    // expected, not four: an error takes the place of the usual verdict on that player.
    const std::vector<Case> cases = {
        {"keeps every rule", {Made("win", 4), Made("win", 6)}, Made("fail"), Made("fail"), {}},
        {"a tapper's win is an end too", {Made("win", 4)}, Made("fail"), Made("win"), {}},
        {"the bot loses a seed", {Made("win", 4), Made("fail")}, Made("fail"), Made("fail"), {"won 1 of 2 seeds"}},
        {"the idle player wins", {Made("win", 4)}, Made("win"), Made("fail"), {"idle player must lose"}},
        {"the idle player outlasts the run", {Made("win", 4)}, Made("none"), Made("fail"), {"idle player must lose"}},
        {"the tapper never ends it", {Made("win", 4)}, Made("fail"), Made("none"), {"never ended"}},
        {"the game stops with an error", {Made("none", 0, 3)}, Made("none", 0, 3), Made("fail"),
         {"error under the bot, seed 1: bad content", "error under the idle player"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelRow row;
        // The index counts from 0, so 4 must be printed as "level 5".
        row.index = 4;
        row.name = "Level5";
        row.bot = c.bot;
        row.idle = c.idle;
        row.tapper = c.tapper;
        std::vector<std::string> faults = game::LevelFaults(row);
        // Faults and expected texts are paired by position, so their order matters, and unequal
        // counts must stop the test before the loop indexes both.
        ASSERT_EQ(faults.size(), c.says.size()) << ::testing::PrintToString(faults);
        for (std::size_t i = 0; i < faults.size(); ++i) {
            EXPECT_NE(faults[i].find("level 5 (Level5)"), std::string::npos) << faults[i];
            EXPECT_NE(faults[i].find(c.says[i]), std::string::npos) << faults[i];
        }
    }
}

TEST(LevelReport, TheTableAndTheCurveAverageTheBotsWins) {
    LevelRow row;
    row.name = "Level1";
    // The lost run must stay out of the means: (4 + 8) / 2 = 6 balls, where dividing by all three
    // runs would give 4.
    row.bot = {Made("win", 4), Made("win", 8), Made("fail", 0)};
    row.bot[0].seconds = 10;
    row.bot[1].seconds = 20;
    row.idle = Made("fail");
    row.tapper = Made("none");
    EXPECT_DOUBLE_EQ(row.MeanBalls(), 6);
    EXPECT_DOUBLE_EQ(row.MeanSeconds(), 15);
    std::string table = game::MarkdownTable({row});
    EXPECT_NE(table.find("| 1 | Level1 | 2/3 | 6.0 | 15.0 | 0.0 | 0.0 | fail | none | BROKEN |"), std::string::npos) << table;
    std::string svg = game::DifficultySvg({row});
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // check.
    EXPECT_EQ(svg.rfind("<svg", 0), 0u);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
}

}  // namespace
