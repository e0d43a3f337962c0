/*
 * Checks the key-value container passed along with game events: chained adds, typed reads, its
 * errors and its text form.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "framework/DataContainer.h"

using Mirel::DataContainer;

TEST(DataContainer, AddReturnsTheSameContainerAndGetTheBoxedValue) {
    DataContainer c;
    DataContainer& back = c.Add(Mirel::kStateKey, true);
    EXPECT_EQ(&back, &c);
    EXPECT_TRUE(std::any_cast<bool>(c.Get("state")));
    EXPECT_TRUE(Mirel::StateOf(c));
    EXPECT_FALSE(Mirel::StateOf(DataContainer().Add("state", false)));
}

TEST(DataContainer, DuplicateKeyFailsAndKeepsTheFirstValue) {
    DataContainer c;
    c.Add("state", true);
    // A repeated key throws instead of overwriting, so the value stays true.
    EXPECT_THROW(c.Add("state", false), std::invalid_argument);
    EXPECT_TRUE(Mirel::StateOf(c));
}

TEST(DataContainer, AbsentKeyAndNonBooleanStateAreErrors) {
    DataContainer c;
    EXPECT_THROW(c.Get("state"), std::out_of_range);
    EXPECT_THROW(Mirel::StateOf(c), std::out_of_range);
    // The cast needs the exact stored type, so a string isn't converted to a boolean.
    c.Add("state", std::string("yes"));
    EXPECT_THROW(Mirel::StateOf(c), std::bad_any_cast);
}

TEST(DataContainer, ToStringIsAJsonArrayOfTheValuesInKeyOrder) {
    EXPECT_EQ(DataContainer().ToString(), "[]");
    DataContainer c;
    c.Add("state", false).Add("level", 12).Add("name", std::string("LEVEL0012")).Add("other", std::vector<int>{1});
    // Sorted keys are level, name, other, state; the vector has no text form here and becomes
    // null.
    EXPECT_EQ(c.ToString(), R"([12,"LEVEL0012",null,false])");
}
