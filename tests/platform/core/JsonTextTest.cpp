/*
 * Feeds ParseJsonText faulty and borderline text and checks what it throws or returns. A fault
 * must come as a JsonTextError, with the path to the spot in pointer() and the reason in what().
 */
#include "platform/core/JsonText.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform;

namespace {

// Nested(2) is "[[]]".
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Every fault of outside JSON text comes back as one error that says where it is.
TEST(JsonText, FaultsNameTheSpotTheyWereFoundAt) {
    struct Case {
        std::string text;
        JsonLimits limits;
        // A JSON Pointer, where a key's ~ is written ~0 and its / is written ~1. In the depth case
        // the object is level 1 and the array at /a level 2, so /a/0/0 is the fourth level, one
        // past the limit of 3.
        const char* pointer;
        const char* says;
    } cases[] = {
        {R"({"a": {"b": [1, 2, 1e400]}})", {}, "/a/b/2", "out of range"},
        {R"({"a/b": {"c~d": -9e999}})", {}, "/a~1b/c~0d", "out of range"},
        {"1e400", {}, "", "out of range"},
        {R"([{"k": 1}, {"x": 1, "k": 2, "k": 3}])", {.rejectDuplicateKeys = true}, "/1/k", "\"k\" is given twice"},
        {R"({"a": [[[1]]]})", {.maxDepth = 3}, "/a/0/0", "nested deeper than 3 levels"},
        {R"({"a": 1,})", {}, "", "not valid JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            ParseJsonText(c.text, c.limits);
            ADD_FAILURE() << "accepted";
        } catch (const JsonTextError& e) {
            EXPECT_EQ(e.pointer(), c.pointer) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

TEST(JsonText, TakesWhatIsWithinTheLimits) {
    EXPECT_EQ(ParseJsonText(Nested(128)).dump(), Nested(128)) << "exactly the deepest allowed";
    EXPECT_THROW(ParseJsonText(Nested(129)), JsonTextError);
    EXPECT_EQ(ParseJsonText(R"({"k": 1, "k": 2})")["k"], 2) << "duplicates are refused only when asked";
    EXPECT_EQ(ParseJsonText(R"([{"k": 1}, {"k": 2}])", {.rejectDuplicateKeys = true}).size(), 2u)
        << "the same key in two objects is no duplicate";
    // The largest finite double must still be taken.
    EXPECT_EQ(ParseJsonText("1.7976931348623157e308").get<double>(), 1.7976931348623157e308);
}

}  // namespace
