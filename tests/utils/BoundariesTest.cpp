/*
 * Checks that a default-built box reaches from minus to plus infinity on each axis, so it limits
 * nothing.
 */
#include "utils/Boundaries.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(Boundaries, ANewBoxBoundsNothing) {
    const Mirel::Utils::Boundaries b;
    const float inf = std::numeric_limits<float>::infinity();
    for (float min : {b.xmin, b.ymin, b.zmin}) EXPECT_EQ(min, -inf);
    for (float max : {b.xmax, b.ymax, b.zmax}) EXPECT_EQ(max, inf);
}

}  // namespace
