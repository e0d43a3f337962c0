/*
 * Sends game reports through the static Analytics interface and checks where each one comes out:
 * as a line in the sink's file, as a log entry and as a JSON value handed to listeners. The sink
 * and the listeners belong to the whole process, so the fixture clears both before and after each
 * test. Most tests play the same three reports and compare the result with one list of expected
 * lines. The rest cover sinks that fail, unusual level names and listeners that filter.
 */
#include "platform/services/Analytics.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "tests/TempFolder.h"

namespace fs = std::filesystem;
using nlohmann::json;
using platform::Analytics;
using platform::FileAnalyticsSink;
using platform::LogLevel;

namespace {

// A file that can't be opened gives an empty list, so a missing report file shows up as a failed
// comparison and not as an exception.
std::vector<std::string> ReadLines(const fs::path& p) {
    std::ifstream in(p);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        root = bt_test::FreshTempFolder("bt_analytics_" + std::string(test->name()) + "_");
        fs::remove_all(root);
        fs::create_directories(root);
        // Sink and listeners are static, so whatever an earlier test in this process left behind
        // has to go before this test adds its own.
        Analytics::SetSink(nullptr);
        Analytics::ClearListeners();
        // The callback holds a pointer to this fixture; TearDown must remove it before the fixture
        // is destroyed, or a later report would write into freed memory.
        Analytics::AddListener([this](const json& report) { heard.push_back(report); });
    }
    void TearDown() override {
        Analytics::SetSink(nullptr);
        Analytics::ClearListeners();
        // The error_code overload keeps a failed cleanup from throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    int Lines(LogLevel level) const {
        int n = 0;
        // The comparison adds 1 for an entry of this level and 0 for the rest.
        for (const auto& e : log.entries) n += e.level == level;
        return n;
    }
    // Order and values must stay in step with expectedLines: report i here is line i there.
    void PlayThreeReports() {
        Analytics::GameStarted("LEVEL0000");
        Analytics::GameFinished(true, 0, "LEVEL0003", {});
        Analytics::GameFinished(false, 12, "LEVEL12345", {{"reason", "fell"}});
    }

    // The file tests compare these as text, so key order and spacing count; the listener test
    // parses them first, so there only the content does.
    const std::vector<std::string> expectedLines = {
        R"({"report":"started","level":"LEVEL0000"})",
        R"({"report":"finished","won":true,"score":0,"level":"LEVEL0003","params":{}})",
        R"({"report":"finished","won":false,"score":12,"level":"LEVEL12345","params":{"reason":"fell"}})",
    };
    fs::path root;
    platform::LogCapture log;
    std::vector<json> heard;
};

TEST_F(AnalyticsTest, FileSinkLogsAndAppendsOneJsonLinePerReport) {
    // SetUp makes only the root, so the sink has to create "data" itself.
    Analytics::SetSink(std::make_unique<FileAnalyticsSink>(root / "data"));
    PlayThreeReports();

    EXPECT_EQ(ReadLines(root / "data" / "analytics.jsonl"), expectedLines);
    EXPECT_TRUE(log.Contains("Analytics: game started LEVEL0000"));
    EXPECT_TRUE(log.Contains("Analytics: game finished LEVEL0003 won, score 0"));
    EXPECT_EQ(Lines(LogLevel::Info), 3);
    EXPECT_EQ(Lines(LogLevel::Warning), 0);
}

TEST_F(AnalyticsTest, ANewSinkAppendsAfterEarlierRunsLines) {
    Analytics::SetSink(std::make_unique<FileAnalyticsSink>(root));
    Analytics::GameStarted("LEVEL0000");
    // Both sinks use the same folder. If the second one truncated the file on opening, only
    // LEVEL0001 would be left.
    Analytics::SetSink(std::make_unique<FileAnalyticsSink>(root));  // the next app run
    Analytics::GameStarted("LEVEL0001");

    EXPECT_EQ(ReadLines(root / "analytics.jsonl"),
              (std::vector<std::string>{R"({"report":"started","level":"LEVEL0000"})",
                                        R"({"report":"started","level":"LEVEL0001"})"}));
}

TEST_F(AnalyticsTest, ListenersHearEveryReportAsTheSameJsonAsTheFile) {
    std::vector<json> second;
    Analytics::AddListener([&](const json& report) { second.push_back(report); });
    PlayThreeReports();  // no sink: listeners still hear everything

    // Equal sizes are asserted first because the loop indexes expectedLines with positions from
    // heard.
    ASSERT_EQ(heard.size(), expectedLines.size());
    for (size_t i = 0; i < heard.size(); ++i) EXPECT_EQ(heard[i], json::parse(expectedLines[i])) << i;
    EXPECT_EQ(second, heard);

    Analytics::ClearListeners();
    Analytics::GameStarted("LEVEL0001");
    // The count stays at 3, so the LEVEL0001 report reached nobody after the listeners were
    // cleared.
    EXPECT_EQ(heard.size(), expectedLines.size());
}

TEST_F(AnalyticsTest, UnwritableFolderWarnsOnceAndReportsStillReachListeners) {
    std::ofstream(root / "a_file") << "";  // a file as parent: the folder can't exist, even as root
    Analytics::SetSink(std::make_unique<FileAnalyticsSink>(root / "a_file" / "data"));

    EXPECT_NO_THROW(PlayThreeReports());

    // Three reports meet the same unusable folder, yet only one warning may appear; a warning per
    // report would flood the log.
    ASSERT_EQ(Lines(LogLevel::Warning), 1);
    for (const auto& e : log.entries) {
        if (e.level != LogLevel::Warning) continue;
        EXPECT_NE(e.message.find((root / "a_file" / "data").string()), std::string::npos) << e.message;
    }
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(AnalyticsTest, FailingSinkIsAWarningNotACrash) {
    // Only the started report throws, with a message the log line must repeat.
    struct Broken : platform::AnalyticsSink {
        void GameStarted(const std::string&) override { throw std::runtime_error("sdk offline"); }
        void GameFinished(bool, int, const std::string&, const std::map<std::string, std::string>&) override {}
    };
    Analytics::SetSink(std::make_unique<Broken>());

    EXPECT_NO_THROW(Analytics::GameStarted("LEVEL0000"));

    EXPECT_TRUE(log.Contains("Analytics: sink failed on game started: sdk offline"));
    // The listener still gets the report although the sink threw on it, so one consumer's failure
    // does not cost another its data.
    EXPECT_EQ(heard.size(), 1u);
}

}  // namespace

// The file's line is the JSON library's text of the report for every level name: the plain
// names written in place, and those with quotes, backslashes, control or non-ASCII bytes.
TEST_F(AnalyticsTest, EveryLevelNameIsWrittenAsTheJsonOfItsReport) {
    Analytics::SetSink(std::make_unique<FileAnalyticsSink>(root / "data"));
    const std::vector<std::string> names = {"Level20", "", "a \"quoted\" level", "back\\slash", "tab\there",
                                            "niveau \xc3\xa9t\xc3\xa9", std::string(300, 'x')};
    std::vector<std::string> want;
    for (const std::string& name : names) {
        Analytics::GameStarted(name);
        Analytics::GameFinished(false, 3, name, {});
        // With the replace handler, dump writes a replacement character for invalid UTF-8 where
        // the default handler would throw. Indent -1 keeps each report on one line, so seven names
        // with two reports each give 14 lines.
        for (const auto& report : {Analytics::StartedReport(name), Analytics::FinishedReport(false, 3, name, {})})
            want.push_back(report.dump(-1, ' ', false, json::error_handler_t::replace));
    }
    EXPECT_EQ(ReadLines(root / "data" / "analytics.jsonl"), want);
}

// A listener that takes only some reports hears only those; a report no listener takes still
// reaches the sink.
TEST_F(AnalyticsTest, AListenerHearsOnlyTheReportsItTakes) {
    // Removes the fixture's listener, which takes every report; otherwise the started report would
    // have a taker and the sink-only path would go untested.
    Analytics::ClearListeners();
    std::vector<std::string> finished;
    // The second argument is asked with the report's name. Of the three reports played it refuses
    // "started" and takes the two "finished" ones, while the file still gets all three.
    Analytics::AddListener([&](const json& r) { finished.push_back(r.at("report")); },
                           [](std::string_view report) { return report == "finished"; });
    Analytics::SetSink(std::make_unique<FileAnalyticsSink>(root / "data"));
    PlayThreeReports();
    EXPECT_EQ(finished, (std::vector<std::string>{"finished", "finished"}));
    EXPECT_EQ(ReadLines(root / "data" / "analytics.jsonl"), expectedLines);
}
