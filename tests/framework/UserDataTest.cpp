#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "framework/UserData.h"

using Mirel::UserData;

TEST(UserData, DefaultsToLevelZeroAndRoundTripsAsLevelNo) {
    EXPECT_EQ(UserData::Defaults().levelNo, 0);
    nlohmann::json j = UserData{2147483647};
    EXPECT_EQ(j, nlohmann::json::parse(R"({"levelNo": 2147483647})"));
    EXPECT_EQ(j.get<UserData>().levelNo, 2147483647);
}

class DamagedUserData : public ::testing::TestWithParam<const char*> {};

TEST_P(DamagedUserData, IsRejectedNotFixedUp) {
    nlohmann::json j = nlohmann::json::parse(GetParam());
    EXPECT_THROW(j.get<UserData>(), std::invalid_argument) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Records, DamagedUserData,
                         ::testing::Values(R"({"levelNo": -1})", R"({"levelNo": 2.5})", R"({"levelNo": "3"})",
                                           R"({"levelNo": true})", R"({"levelNo": null})", R"({"levelNo": 2147483648})",
                                           R"({"levelNo": 18446744073709551615})", R"({"level": 3})", R"([3])", "3"));
