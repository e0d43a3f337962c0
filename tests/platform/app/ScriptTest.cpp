/*
 * Tests the timed input scripts: how a parsed list is played into Touch and a click callback, and
 * which lists are refused. Parse takes JSON already read and throws std::invalid_argument naming
 * the action, while Load reads a file and names the file and the place in it. Touch keeps its
 * state between tests, so the playing test resets it before and after.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "platform/app/Script.h"
#include "platform/touch/Touch.h"

using namespace platform;

namespace {

TEST(Script, AppliesDueActionsInTimeOrderAsFingers) {
    Touch::Reset();
    Touch::SetScreenSize(100, 200);
    Script s = Script::Parse(nlohmann::json::parse(
        R"([{"t": 1.0, "down": [0.5, 0.25]}, {"t": 1.2, "up": true}, {"t": 2, "click": "Next"}])"));
    std::vector<std::string> clicked;
    auto click = [&](const std::string& n) { clicked.push_back(n); return true; };
    s.ApplyDue(0.5, click);
    EXPECT_FALSE(Touch::IsHeld(0));
    s.ApplyDue(1.0, click);
    EXPECT_TRUE(Touch::IsHeld(0));
    // IsHeld already shows the press, but the finger record is read after an Update. The position
    // is a fraction of the screen: 0.5 of 100 and 0.25 of 200 give (50, 50).
    Touch::Update();
    ASSERT_NE(Touch::GetFinger(0), nullptr);
    EXPECT_EQ(Touch::GetFinger(0)->screenPosition, Vector2(50, 50));
    s.ApplyDue(1.5, click);
    EXPECT_FALSE(Touch::IsHeld(0));
    EXPECT_TRUE(clicked.empty());
    s.ApplyDue(2.0, click);
    EXPECT_EQ(clicked, std::vector<std::string>{"Next"});
    EXPECT_TRUE(s.finished());
    Touch::Reset();
}

TEST(Script, RefusesBadActionsNamingThem) {
    // The large finger numbers are 2^32 and 2^64 - 1: cut down to 32 bits they would turn into 0
    // and -1, so the range has to be checked before narrowing. In the same way 1e300 fits a double
    // but not a float.
    const char* bad[] = {
        R"([{"t": 1, "down": [0.5, 0.5], "finger": 4294967296}])",
        R"([{"t": 1, "down": [0.5, 0.5], "finger": 18446744073709551615}])",
        R"([{"t": 1, "down": [0.5, 0.5], "finger": -1}])",
        R"([{"t": 1, "up": true}])",
        R"([{"t": 1, "move": [0.5, 0.5]}])",
        R"([{"t": 1, "down": [1e300, 0.5]}])",
        R"({"t": 1})",
        R"([{"down": [0.5, 0.5]}])",
        R"([{"t": 1, "down": [0.5]}])",
        R"([{"t": 1, "down": [1.5, 0.5]}])",
        R"([{"t": 1, "down": [0.5, 0.5], "up": true}])",
        R"([{"t": 1, "tap": true}])",
        R"([{"t": 1, "click": ""}])",
    };
    for (const char* text : bad) {
        try {
            Script::Parse(nlohmann::json::parse(text));
            ADD_FAILURE() << "accepted: " << text;
        } catch (const std::invalid_argument& e) {
            std::string what = e.what();
            // The text that is a bare object has no list and so no action to number; the others
            // must blame action 0.
            if (std::string(text)[0] == '[') {
                EXPECT_NE(what.find("action 0"), std::string::npos) << what;
            }
        }
    }
}

// Lists that could only be played by guessing what was meant: the message names the action.
TEST(Script, RefusesActionsThatContradictTheFingers) {
    // The written order counts and nothing is sorted: in the first case the up at 1.2 stands
    // before the down at 1.0, so it is refused for lifting a finger that is not down. The last
    // case shows that fingers are tracked separately, since pressing finger 1 does not allow
    // lifting finger 0.
    struct Case {
        const char* text;
        const char* says;
    } cases[] = {
        {R"([{"t": 1.2, "up": true}, {"t": 1.0, "down": [0.5, 0.25]}])", "action 0: lifts finger 0, which is not down"},
        {R"([{"t": 1.0, "down": [0.5, 0.5]}, {"t": 0.5, "up": true}])", "action 1: its time 0.5 comes before"},
        {R"([{"t": 1, "down": [0.5, 0.5]}, {"t": 2, "up": true}, {"t": 3, "up": true}])", "action 2: lifts finger 0"},
        {R"([{"t": 1, "down": [0.5, 0.5]}, {"t": 2, "down": [0.5, 0.5]}])", "action 1: finger 0 is already down"},
        {R"([{"t": 1, "down": [0.5, 0.5], "finger": 1}, {"t": 2, "up": true}])", "action 1: lifts finger 0"},
    };
    for (const auto& c : cases) {
        try {
            Script::Parse(nlohmann::json::parse(c.text));
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    // Two fingers at once, each down before up, and equal times in the written order, play.
    EXPECT_EQ(Script::Parse(nlohmann::json::parse(R"([{"t": 1, "down": [0.5, 0.5]}, {"t": 1, "down": [0.2, 0.2], "finger": 1},
        {"t": 1, "move": [0.4, 0.4]}, {"t": 2, "up": true, "finger": 1}, {"t": 2, "up": true}])")).actions().size(), 5u);
}

// A script file that is not plain JSON data is refused naming the file and the spot.
TEST(Script, LoadRefusesTextThatCannotBeReadExactly) {
    // A JSON object in memory holds one value per key, so a repeated key has to be caught while
    // the text is being read, or one of the two would vanish unnoticed.
    struct Case {
        std::string text;
        const char* says;
    } cases[] = {
        {R"([{"t": 1e400, "down": [0.5, 0.5]}])", "at /0/t: a number out of range"},
        {R"([{"t": 1, "t": 2, "down": [0.5, 0.5]}])", "at /0/t: the key \"t\" is given twice"},
        {R"([{"t": 1, "down": [0.5, 0.5]}, {"t": 2, "up": true, "up": true}])", "at /1/up: the key \"up\" is given twice"},
        {std::string(100000, '[') + std::string(100000, ']'), "nested deeper than"},
        {R"([{"t": 1, "down": [0.5, 0.5]})", "not valid JSON"},
    };
    std::string file = ::testing::TempDir() + "bt_script_test.json";
    for (const auto& c : cases) {
        // The unnamed stream is closed at the end of this statement, so the text is on disk before
        // Load opens the file.
        std::ofstream(file) << c.text;
        try {
            Script::Load(file);
            ADD_FAILURE() << "accepted: " << c.text.substr(0, 80);
        } catch (const std::invalid_argument& e) {
            std::string what = e.what();
            EXPECT_NE(what.find(file), std::string::npos) << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
        }
    }
    std::remove(file.c_str());
}

}  // namespace
