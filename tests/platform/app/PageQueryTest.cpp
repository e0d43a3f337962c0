/*
 * Checks how the query part of a page address becomes command-line arguments. One table pairs
 * accepted queries with the exact list they give and an empty error, the other holds queries that
 * must come back with an error. The accepted list then goes through ParseCommandLine, where a
 * value such as level=-2 has to be refused.
 */
#include "platform/app/PageQuery.h"

#include <gtest/gtest.h>

#include "platform/app/CommandLine.h"

using platform::ArgumentsFromPageQuery;

namespace {

using Args = std::vector<std::string>;

TEST(PageQuery, ParametersBecomeTheOptionsTheyName) {
    struct Case {
        const char* query;
        Args args;
    };
    // A switch set to false or 0 gives no argument, so the fifth query leaves just --seed 9. %32
    // is the escape for the character 2, and a script path gets the assets folder in front.
    const Case cases[] = {
        {"", {}},
        {"?", {}},
        {"?level=3&autoplay", {"--level", "3", "--autoplay"}},
        {"level=3&&trace=1", {"--level", "3", "--trace"}},
        {"?autoplay=false&trace=0&seed=9", {"--seed", "9"}},
        {"?attempts=%32", {"--attempts", "2"}},
        {"?script=scripts/TapToPlay.json", {"--script", "/assets/scripts/TapToPlay.json"}},
    };
    for (const Case& c : cases) {
        auto r = ArgumentsFromPageQuery(c.query, "/assets");
        EXPECT_EQ(r.error, "") << c.query;
        EXPECT_EQ(r.args, c.args) << c.query;
    }
    // What comes out goes through the command line's own checks.
    auto r = ArgumentsFromPageQuery("?level=3&autoplay&attempts=2", "/assets");
    auto parsed = platform::ParseCommandLine(r.args);
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(*parsed.options.level, 3);
    EXPECT_TRUE(parsed.options.autoplay);
    EXPECT_EQ(parsed.options.attempts, 2);
    EXPECT_NE(platform::ParseCommandLine(ArgumentsFromPageQuery("?level=-2", "/assets").args).error, "");
}

// A link is outside input: it may not pick a save folder, an assets folder, an output file or a
// script outside the game's assets.
TEST(PageQuery, RefusesWhatALinkMayNotChoose) {
    // %2e%2e reads as .. once decoded, so the path rule must hold for the decoded text too.
    const char* bad[] = {
        "?save-dir=/tmp",
        "?assets=/etc",
        "?screenshot=x.png",
        "?--level=3",
        "?headless",
        "?script=../save/save.json",
        "?script=/etc/passwd.json",
        "?script=scripts/%2e%2e/%2e%2e/x.json",
        "?script=scripts//x.json",
        "?script=scripts/x.txt",
        "?script=scripts/a%20b.json",
        "?autoplay=yes",
        "?level=%zz",
        "?level=%4",
    };
    for (const char* q : bad) {
        auto r = ArgumentsFromPageQuery(q, "/assets");
        EXPECT_NE(r.error, "") << q;
    }
}

}  // namespace
