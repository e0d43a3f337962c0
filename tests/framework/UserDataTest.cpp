/*
 * Checks how UserData turns into JSON and back. A bad switch falls back to true, while a bad level
 * number makes the whole record fail.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "framework/UserData.h"

using Mirel::UserData;

TEST(UserData, DefaultsToLevelZeroAndRoundTripsWithItsSwitches) {
    EXPECT_EQ(UserData::Defaults().levelNo, 0);
    EXPECT_TRUE(UserData::Defaults().sound);
    EXPECT_TRUE(UserData::Defaults().haptics);
    // 2147483647 is the largest level accepted, and the unequal switches would show up a swap
    // between the two.
    nlohmann::json j = UserData{2147483647, false, true};
    EXPECT_EQ(j, nlohmann::json::parse(R"({"levelNo": 2147483647, "sound": false, "haptics": true})"));
    EXPECT_EQ(j.get<UserData>(), (UserData{2147483647, false, true}));
}

// Records written before the switches existed, or with a switch spoilt, keep their level.
TEST(UserData, SwitchesAreOptionalAndNeverCostTheLevel) {
    // A switch of the wrong type counts as missing: "off" and 0 both read as true, not as false.
    struct Case {
        const char* record;
        UserData want;
    } cases[] = {
        {R"({"levelNo": 7})", {7, true, true}},
        {R"({"levelNo": 7, "sound": false})", {7, false, true}},
        {R"({"levelNo": 7, "haptics": false})", {7, true, false}},
        {R"({"levelNo": 7, "sound": "off", "haptics": 0})", {7, true, true}},
    };
    for (const Case& c : cases) EXPECT_EQ(nlohmann::json::parse(c.record).get<UserData>(), c.want) << c.record;
}

class DamagedUserData : public ::testing::TestWithParam<const char*> {};

TEST_P(DamagedUserData, IsRejectedNotFixedUp) {
    nlohmann::json j = nlohmann::json::parse(GetParam());
    EXPECT_THROW(j.get<UserData>(), std::invalid_argument) << GetParam();
}

// Covers values below zero, of the wrong type and out of range, a missing key and records that are
// no object. 2147483648 is one past the largest int; 18446744073709551615 would become -1 if it
// were simply narrowed. Each must give std::invalid_argument, not one of the JSON library's own
// exceptions.
INSTANTIATE_TEST_SUITE_P(Records, DamagedUserData,
                         ::testing::Values(R"({"levelNo": -1})", R"({"levelNo": 2.5})", R"({"levelNo": "3"})",
                                           R"({"levelNo": true})", R"({"levelNo": null})", R"({"levelNo": 2147483648})",
                                           R"({"levelNo": 18446744073709551615})", R"({"level": 3})", R"([3])", "3"));
