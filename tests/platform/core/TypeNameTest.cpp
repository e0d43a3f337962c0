/*
 * Checks that error text names types as the source writes them, not as the compiler mangles them.
 */
#include <gtest/gtest.h>

#include "platform/core/TypeName.h"
#include "platform/scene/Object.h"

namespace shop {
struct Collectable : platform::Object {};
}  // namespace shop

namespace {

TEST(TypeName, ErrorLinesNameTypesAsTheyAreWritten) {
    EXPECT_EQ(platform::ReadableTypeName<shop::Collectable>(), "shop::Collectable");
    // Refers to nothing, so using it has to throw.
    platform::Ref<shop::Collectable> never;
    try {
        (void)*never;
        FAIL() << "an empty handle was used";
    } catch (const platform::MissingReferenceError& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("of type shop::Collectable has been destroyed"), std::string::npos) << what;
        // Mangled names of types in shop start this way under GCC and Clang.
        EXPECT_EQ(what.find("N4shop"), std::string::npos) << what;
    }
}

}  // namespace
