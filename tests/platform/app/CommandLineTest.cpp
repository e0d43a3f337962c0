/*
 * Checks ParseCommandLine from both sides: one long line must put its values into the matching
 * option fields, and a list of faulty lines must each come back with a non-empty error in the
 * result.
 */
#include <gtest/gtest.h>

#include "platform/app/CommandLine.h"

using platform::ParseCommandLine;

namespace {

TEST(CommandLine, ReadsEveryOption) {
    auto r = ParseCommandLine({"--headless", "--seconds", "3.5", "--fps", "30", "--seed", "7", "--save-dir", "D",
                               "--level", "12", "--script", "s.json", "--autoplay", "--attempts", "3", "--trace",
                               "--screenshot", "f.png", "--at", "2", "--width", "300", "--height", "600",
                               "--assets", "A", "--audio-out", "run.wav", "--report", "R", "--seeds", "2"});
    // ASSERT ends the test on a refused line, before the values below are read through *. --frames
    // is not on the line, since it is refused together with --seconds.
    ASSERT_EQ(r.error, "");
    const auto& o = r.options;
    EXPECT_TRUE(o.headless && o.autoplay && o.trace);
    EXPECT_DOUBLE_EQ(*o.seconds, 3.5);
    EXPECT_DOUBLE_EQ(o.fps, 30);
    EXPECT_EQ(*o.seed, 7u);
    EXPECT_EQ(o.saveDir, "D");
    EXPECT_EQ(*o.level, 12);
    EXPECT_EQ(o.script, "s.json");
    EXPECT_EQ(o.attempts, 3);
    EXPECT_EQ(o.screenshot, "f.png");
    EXPECT_DOUBLE_EQ(*o.screenshotAt, 2);
    EXPECT_EQ(o.width, 300);
    EXPECT_EQ(o.height, 600);
    EXPECT_EQ(o.assets, "A");
    EXPECT_EQ(o.audioOut, "run.wav");
    EXPECT_EQ(o.report, "R");
    EXPECT_EQ(o.seeds, 2);
}

TEST(CommandLine, RefusesBadLinesWithAMessage) {
    // Two values here slip past simple checks: 2147483648 is one more than a signed 32-bit integer
    // holds, and nan compares false with any bound, so a test such as "less than 0" would not stop
    // it.
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"},                      // missing value
        {"--frames", "ten"},               // not a number
        {"--frames", "5", "--seconds", "1"},
        {"--level", "-1"},
        {"--level", "2147483648"},         // past a 32-bit level number
        {"--seconds", "nan"},
        {"--attempts", "0"},
        {"--fps", "0"},
        {"--at", "1"},                     // --at without --screenshot
        {"--screenshot", "f.png"},         // a picture needs its moment
        {"--width", "10"},
        {"--audio-out"},                   // no file named
        {"--bogus"},
        {"--report"},                      // missing folder
        {"--report", "R", "--seeds", "0"},
        {"--seeds", "3"},                  // --seeds without --report
    };
    for (const auto& args : bad) {
        auto r = ParseCommandLine(args);
        // EXPECT carries on after a failure, so a single run names all the lines that were wrongly
        // accepted.
        EXPECT_FALSE(r.error.empty()) << "accepted: " << ::testing::PrintToString(args);
    }
}

}  // namespace
