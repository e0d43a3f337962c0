/*
 * Exercises the static helpers of Extensions: numeric remapping, ordinal suffixes, random picks,
 * component lookup, quaternion comparison and random sign flips. Table-driven suites pass case
 * structs through parameterised fixtures, and each struct streams itself so that a failing case
 * prints its inputs. The random helpers are checked by repeated draws against properties that hold
 * whatever the sequence is, so those tests depend on enough iterations rather than on particular
 * values.
 */
#include "utils/Extensions.h"

#include <gtest/gtest.h>

#include <climits>

#include <array>
#include <cmath>
#include <ostream>
#include <set>
#include <stdexcept>
#include <vector>

#include "platform/core/Random.h"
#include "platform/scene/Scene.h"

namespace {

using Mirel::Utils::Extensions;
using platform::Quaternion;

// The fields stand in the argument order of Remap because the table fills them by position.
// Reordering them would silently change the meaning of each row.
struct RemapCase {
    float from, fromMin, fromMax, toMin, toMax, expected;
    friend std::ostream& operator<<(std::ostream& os, const RemapCase& c) {
        return os << "Remap(" << c.from << ", " << c.fromMin << ", " << c.fromMax << ", " << c.toMin << ", " << c.toMax
                  << ") = " << c.expected;
    }
};

class RemapFloat : public ::testing::TestWithParam<RemapCase> {};

// Remap and LinearRemap are held to the same expected value, so a change to one formula alone
// shows up here.
TEST_P(RemapFloat, MapsLinearlyWithoutClamping) {
    const RemapCase c = GetParam();
    EXPECT_NEAR(Extensions::Remap(c.from, c.fromMin, c.fromMax, c.toMin, c.toMax), c.expected, 1e-5f);
    EXPECT_NEAR(Extensions::LinearRemap(c.from, c.fromMin, c.fromMax, c.toMin, c.toMax), c.expected, 1e-5f);
}

// The reversed row works because both differences change sign together: (4 - 7) / (1 - 7) = 0.5,
// and 0.2 + 0.5 * 1.3 = 0.85. Values outside the source range extrapolate, so 2 in 0..1 becomes 10
// + 2 * 10 = 30.
INSTANTIATE_TEST_SUITE_P(Cases, RemapFloat,
                         ::testing::Values(RemapCase{0.5f, 0, 1, 10, 20, 15},   // inside
                                           RemapCase{2, 0, 1, 10, 20, 30},      // above the range
                                           RemapCase{-1, 0, 1, 10, 20, 0},      // below the range
                                           RemapCase{4, 7, 1, 0.2f, 1.5f, 0.85f},  // reversed source (the rope)
                                           RemapCase{7, 7, 1, 0.2f, 1.5f, 0.2f},
                                           RemapCase{0, 0, 4, 5, -5, 5}));      // reversed target

// The float form does not throw on an empty source range. With both bounds at 1, an input of 2
// divides 1 by 0 and gives infinity, while an input of 1 divides 0 by 0 and gives NaN.
TEST(RemapFloat, EqualSourceBoundsGiveTheDivisionsFloatResult) {
    EXPECT_TRUE(std::isinf(Extensions::Remap(2.0f, 1.0f, 1.0f, 0.0f, 1.0f)));
    EXPECT_TRUE(std::isnan(Extensions::Remap(1.0f, 1.0f, 1.0f, 0.0f, 1.0f)));
}

// Through the integer form 0.5 would become 0 and the result would be 10, so 15 shows which
// overload was chosen.
TEST(RemapFloat, MixedIntAndFloatArgumentsTakeTheFloatForm) {
    // Literal ints next to a float must not be truncated by the integer form.
    EXPECT_FLOAT_EQ(Extensions::Remap(0.5f, 0, 1, 10, 20), 15.0f);
}

struct RemapIntCase {
    int from, fromMin, fromMax, toMin, toMax, expected;
    friend std::ostream& operator<<(std::ostream& os, const RemapIntCase& c) {
        return os << "Remap(" << c.from << ", " << c.fromMin << ", " << c.fromMax << ", " << c.toMin << ", " << c.toMax
                  << ") = " << c.expected;
    }
};

class RemapInt : public ::testing::TestWithParam<RemapIntCase> {};

// The division happens before the multiplication, so the result moves in whole multiples of the
// target width. For 5 in 0..10 the quotient 5 / 10 is already 0 and the answer is toMin; for 20 it
// is 2, giving 200.
TEST_P(RemapInt, TruncatesTheQuotientFirst) {
    const RemapIntCase c = GetParam();
    EXPECT_EQ(Extensions::Remap(c.from, c.fromMin, c.fromMax, c.toMin, c.toMax), c.expected);
}

// The extreme rows need arithmetic wider than int even for the differences: INT_MAX - INT_MIN does
// not fit in one. In the full-range row the quotient is exactly 1, so INT_MAX maps to itself
// without being held, whereas INT_MAX * 10 is far out of range and stops at INT_MAX.
INSTANTIATE_TEST_SUITE_P(Cases, RemapInt,
                         ::testing::Values(RemapIntCase{5, 0, 10, 0, 100, 0},    // not 50
                                           RemapIntCase{0, 0, 10, 0, 100, 0},
                                           RemapIntCase{9, 0, 10, 0, 100, 0},
                                           RemapIntCase{10, 0, 10, 0, 100, 100},
                                           RemapIntCase{20, 0, 10, 0, 100, 200},
                                           RemapIntCase{-10, 0, 10, 5, 15, -5},
                                           // beyond the int range: held at its ends, never wrapped
                                           RemapIntCase{INT_MAX, 0, 1, 0, 10, INT_MAX},
                                           RemapIntCase{INT_MAX, 0, 1, 10, 0, INT_MIN},
                                           RemapIntCase{INT_MIN, 0, 1, 0, 10, INT_MIN},
                                           RemapIntCase{INT_MAX, INT_MIN, INT_MAX, INT_MIN, INT_MAX, INT_MAX},
                                           RemapIntCase{INT_MIN, INT_MIN, INT_MAX, INT_MIN, INT_MAX, INT_MIN},
                                           RemapIntCase{INT_MAX, -1, 0, INT_MIN, INT_MAX, INT_MAX}));

// Integers have no infinity or NaN to return and dividing by zero is undefined, so this form
// throws where the float form returns a value.
TEST(RemapInt, EqualSourceBoundsAreRejected) {
    EXPECT_THROW(Extensions::Remap(3, 2, 2, 0, 10), std::invalid_argument);
}

struct OrdinalCase {
    int value;
    const char* suffix;
    friend std::ostream& operator<<(std::ostream& os, const OrdinalCase& c) { return os << c.value << c.suffix; }
};

class ToOrdinal : public ::testing::TestWithParam<OrdinalCase> {};

TEST_P(ToOrdinal, GivesTheSuffixAlone) {
    EXPECT_EQ(Extensions::ToOrdinal(GetParam().value), GetParam().suffix) << GetParam().value;
}

// The teens are decided by the last two digits, before the last digit is looked at: 111 and 1013
// take "th" although they end in 1 and 3, while 101 takes "st". Zero and negative numbers take
// "th" whatever their digits, so -21 differs from 21.
INSTANTIATE_TEST_SUITE_P(Cases, ToOrdinal,
                         ::testing::Values(OrdinalCase{1, "st"}, OrdinalCase{2, "nd"}, OrdinalCase{3, "rd"},
                                           OrdinalCase{4, "th"}, OrdinalCase{11, "th"}, OrdinalCase{12, "th"},
                                           OrdinalCase{13, "th"}, OrdinalCase{21, "st"}, OrdinalCase{22, "nd"},
                                           OrdinalCase{23, "rd"}, OrdinalCase{101, "st"}, OrdinalCase{111, "th"},
                                           OrdinalCase{112, "th"}, OrdinalCase{1013, "th"}, OrdinalCase{0, "th"},
                                           OrdinalCase{-1, "th"}, OrdinalCase{-21, "th"}, OrdinalCase{-11, "th"}));

// A vector, a std::array, a raw array and a span must all be accepted. With one element the only
// valid index is 0, and the repeats give an index past the end many chances to show.
TEST(RandomElement, OneElementCollectionsAlwaysGiveThatElement) {
    std::vector<int> list{42};
    std::array<int, 1> array{7};
    int raw[1] = {9};
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(Extensions::RandomElement(list), 42);
        EXPECT_EQ(Extensions::RandomElement(array), 7);
        EXPECT_EQ(Extensions::RandomElement(raw), 9);
        EXPECT_EQ(Extensions::RandomElement(std::span<const int>(list)), 42);
    }
    EXPECT_EQ(list.size(), 1u);
}

TEST(RandomElement, ReachesEveryElementAndReturnsTheElementItself) {
    std::vector<int> list{1, 2, 3, 4};
    std::set<int> seen;
    // Stops as soon as all four values have been seen; the cap only keeps a picker that misses an
    // element from looping forever.
    for (int i = 0; i < 2000 && seen.size() < list.size(); ++i) seen.insert(Extensions::RandomElement(list));
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4}));

    // Equal elements make the check independent of which one is picked: zeroing one leaves 15 - 5
    // = 10, while writing to a copy would leave 15.
    int raw[3] = {5, 5, 5};
    Extensions::RandomElement(raw) = 0;  // a reference into the collection, not a copy
    EXPECT_EQ(raw[0] + raw[1] + raw[2], 10);
}

// Covers a collection that is empty at run time and one whose size is zero by type; the second is
// also const.
TEST(RandomElement, EmptyCollectionIsRejected) {
    std::vector<int> empty;
    EXPECT_THROW(Extensions::RandomElement(empty), std::out_of_range);
    const std::array<int, 0> none{};
    EXPECT_THROW(Extensions::RandomElement(none), std::out_of_range);
}

struct Marker : platform::Component {
    int id = 0;
};

// The id written through the first reference must still be there through the second. The address
// check and the component count rule out a replacement or a duplicate.
TEST(GetOrAddComponent, ReturnsTheExistingComponentOrAttachesOne) {
    platform::Scene scene;
    platform::SceneObject* obj = scene.CreateObject("Holder");

    Marker& added = Extensions::GetOrAddComponent<Marker>(*obj);
    added.id = 5;
    EXPECT_EQ(obj->GetComponent<Marker>(), &added);

    Marker& again = Extensions::GetOrAddComponent<Marker>(*obj);
    EXPECT_EQ(&again, &added);
    EXPECT_EQ(again.id, 5);
    EXPECT_EQ(obj->GetComponents<Marker>().size(), 1u);
}

struct ApproxCase {
    Quaternion a, b;
    float range;
    bool expected;
    friend std::ostream& operator<<(std::ostream& os, const ApproxCase& c) {
        return os << c.a << " ~ " << c.b << " within " << c.range << ": " << std::boolalpha << c.expected;
    }
};

class Approximately : public ::testing::TestWithParam<ApproxCase> {};

// The rule is 1 - |dot(a, b)| < range, so the range is not an angle.
TEST_P(Approximately, ComparesOneMinusAbsoluteDotWithTheRange) {
    const ApproxCase c = GetParam();
    EXPECT_EQ(Extensions::Approximately(c.a, c.b, c.range), c.expected);
}

const Quaternion kTurnZ30 = Quaternion::AngleAxis(30, {0, 0, 1});
const Quaternion kTurnZ120 = Quaternion::AngleAxis(120, {0, 0, 1});
// Negating all four components describes the same rotation. The dot product with the original is
// -1, and only its absolute value makes the two compare as equal.
const Quaternion kNegTurnZ30{-kTurnZ30.x, -kTurnZ30.y, -kTurnZ30.z, -kTurnZ30.w};
// The two turns are 90 degrees apart and a unit quaternion holds half the angle, so their dot
// product is cos 45, about 0.707. A range of about 0.303 therefore accepts the pair and one of
// about 0.283 refuses it.
const float kOneMinusCos45 = 1.0f - std::cos(platform::Mathf::PI / 4);  // about 0.293

INSTANTIATE_TEST_SUITE_P(Cases, Approximately,
                         ::testing::Values(ApproxCase{kTurnZ30, kTurnZ30, 0.0001f, true},
                                           ApproxCase{kTurnZ30, kNegTurnZ30, 0.0001f, true},  // same rotation
                                           ApproxCase{kTurnZ30, kTurnZ120, kOneMinusCos45 + 0.01f, true},
                                           ApproxCase{kTurnZ30, kTurnZ120, kOneMinusCos45 - 0.01f, false},
                                           ApproxCase{kTurnZ30, kTurnZ30, 0.0f, false}));  // strictly less

// At even odds, 500 draws make it practically certain that both signs appear. The ASSERT ends the
// test at the first value that is neither 60 nor -60.
TEST(WithRandomSign, GivesTheValueOrItsNegation) {
    bool sawPositive = false, sawNegative = false;
    for (int i = 0; i < 500; ++i) {
        const int v = Extensions::WithRandomSign(60, 0.5f);
        ASSERT_TRUE(v == 60 || v == -60) << v;
        (v > 0 ? sawPositive : sawNegative) = true;
    }
    EXPECT_TRUE(sawPositive);
    EXPECT_TRUE(sawNegative);
}

// The two ends must hold for every draw: at probability 0 even the lowest draw must not flip, and
// above 1 even the highest must.
TEST(WithRandomSign, ProbabilityZeroKeepsTheSignAndAboveOneAlwaysFlips) {
    platform::Random::InitState(1234);
    for (int i = 0; i < 500; ++i) {
        EXPECT_EQ(Extensions::WithRandomSign(60, 0.0f), 60);
        EXPECT_EQ(Extensions::WithRandomSign(60, 1.01f), -60);
    }
}

}  // namespace
