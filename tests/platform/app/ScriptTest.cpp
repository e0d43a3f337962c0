#include <gtest/gtest.h>

#include "platform/app/Script.h"
#include "platform/touch/Touch.h"

using namespace platform;

namespace {

TEST(Script, AppliesDueActionsInTimeOrderAsFingers) {
    Touch::Reset();
    Touch::SetScreenSize(100, 200);
    Script s = Script::Parse(nlohmann::json::parse(
        R"([{"t": 1.2, "up": true}, {"t": 1.0, "down": [0.5, 0.25]}, {"t": 2, "click": "Next"}])"));
    std::vector<std::string> clicked;
    auto click = [&](const std::string& n) { clicked.push_back(n); return true; };
    s.ApplyDue(0.5, click);
    EXPECT_FALSE(Touch::IsHeld(0));
    s.ApplyDue(1.0, click);
    EXPECT_TRUE(Touch::IsHeld(0));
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
    const char* bad[] = {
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
            if (std::string(text)[0] == '[') EXPECT_NE(what.find("action 0"), std::string::npos) << what;
        }
    }
}

}  // namespace
