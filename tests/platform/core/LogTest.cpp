#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <vector>

using platform::Log;
using platform::LogEntry;
using platform::LogLevel;

namespace {

// Puts the sink that was there back, with every level heard, as the program starts.
struct KeepSink {
    Log::Sink previous = Log::SetSink([](const LogEntry&) {});
    ~KeepSink() { Log::SetSink(std::move(previous)); }
};

}  // namespace

// A sink set with a lowest level sees nothing below it, and callers can tell before they
// compose a line.
TEST(LogTest, LinesBelowTheSinksLowestLevelAreDropped) {
    KeepSink keep;
    struct Case {
        LogLevel lowest, line;
        bool heard;
    };
    const Case cases[] = {
        {LogLevel::Info, LogLevel::Info, true},        {LogLevel::Warning, LogLevel::Info, false},
        {LogLevel::Warning, LogLevel::Warning, true},  {LogLevel::Warning, LogLevel::Error, true},
        {LogLevel::Error, LogLevel::Warning, false},
    };
    for (const Case& c : cases) {
        std::vector<LogLevel> seen;
        Log::SetSink([&](const LogEntry& e) { seen.push_back(e.level); }, c.lowest);
        EXPECT_EQ(Log::Heard(c.line), c.heard) << static_cast<int>(c.lowest) << " " << static_cast<int>(c.line);
        Log::Write(c.line, "a line");
        EXPECT_EQ(seen.size(), c.heard ? 1u : 0u) << static_cast<int>(c.lowest) << " " << static_cast<int>(c.line);
    }
}

// A capture hears every level while it lives, then leaves the quiet sink as quiet as it was.
TEST(LogTest, ACaptureHearsEverythingAndRestoresTheLowestLevel) {
    KeepSink keep;
    Log::SetSink([](const LogEntry&) {}, LogLevel::Warning);
    {
        platform::LogCapture capture;
        Log::Info("heard while captured");
        EXPECT_TRUE(capture.Contains("heard while captured"));
    }
    EXPECT_FALSE(Log::Heard(LogLevel::Info));
    EXPECT_TRUE(Log::Heard(LogLevel::Warning));
}
